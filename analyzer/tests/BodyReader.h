#pragma once

// Test-only: reads a text as the body of a function, the way the function
// reader does after the body's "{", so that statements and expressions are
// tested by themselves.

#include <ostream>
#include <string>
#include <vector>

#include "Compile.h"

struct BodyContext {
  const char* funcName = "f";
  std::vector<std::string> parms;   // the function's parameters
  const char* className = nullptr;  // read as a method of this class
  const char* baseName = "";        // that class's base class
  bool facts = false;               // dump every fact table, not the calls alone
};

// Reads `body` from a heap buffer of exactly its size and returns the errors,
// the function (its locals and return types), the calls (or every fact
// table) and, when the body ended before the text did, "rest=" and what is
// left of the text.
std::string ReadBodyDump(const std::string& body, const BodyContext& ctx = BodyContext());

// Reads `text` as one expression with ReadRight (no first token, the end
// token ";", a path and a type list) inside a function «f», and returns the
// path ("a b() c"), the type list, the result and the errors, as
// "path=a b() c types=[Map] result=SEMICOLON" and one line per error.
std::string ReadExpressionDump(const std::string& text);

// One case of a table of bodies: the body and its expected ReadBodyDump. A
// body that begins with "@class " is read as a method of class K, whose base
// class is Base; one that begins with "@parms " as the body of f(a, b).
struct BodyCase {
  const char* name;
  const char* body;
  const char* dump;
};
// What a test list and a failure report show of a case: its name.
inline void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

// The tables of the expression and statement tests, which the robustness
// tests also take as fixtures.
extern const BodyCase kExpressionCases[];
extern const size_t kExpressionCasesCount;
extern const BodyCase kStatementCases[];
extern const size_t kStatementCasesCount;

// Removes the prefix described at BodyCase from `body` and returns the
// context it asks for.
BodyContext TakeBodyContext(std::string& body);

// Reads `body` as above into `c`, whose other tables the caller may have
// filled; the function record is returned.
FuncStruct ReadBody(Compile& c, const std::string& body, const BodyContext& ctx = BodyContext());
