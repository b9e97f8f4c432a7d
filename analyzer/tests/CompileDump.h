#pragma once

// Test-only rendering of a Compile as stable, readable text, so that tests
// compare small golden outputs instead of asserting field by field.
//
// One line per record, nested records indented by two blanks; tables in key
// order, lists in their own order. Fields that hold their default value
// (empty text, empty list, false) are left out. Texts that may hold blanks
// or control bytes are quoted with C escapes.
//
// Extend it here when a record or a fact table gains a field.

#include <cstddef>
#include <string>
#include <vector>

#include "Compile.h"

// The name of a code without its "CS_" prefix ("WORD", "RIGHT_BRACE"), or
// the number for a code that has none.
std::string StateName(int code);

// A text quoted with C escapes: "a\tb", "\x01".
std::string Quote(const std::string& text);
// [a, b, ""]
std::string NameList(const std::vector<std::string>& names);

// Every token of a text as the parser reads it (ReadCommandNoNotes), one per
// line: code, quoted text, and the range line:start-end (line:start-line2:end
// for a token that spans lines); notes="..." when documentation was kept.
std::string DumpTokens(const std::string& text);

std::string DumpErrors(const Compile& c);   // "error 0:0-5 \"missing ';'\""
std::string DumpImports(const Compile& c);  // "import 0 lib/x"
std::string DumpSymbols(const Compile& c);  // variables, constants, functions, classes, modules
std::string DumpFacts(const Compile& c);    // the five type-fact tables
std::string DumpCalls(const Compile& c);    // the call table alone: "call f(x | _ base=[int])"

std::string DumpPro(const std::string& kind, const ProStruct& p, const std::string& indent);
std::string DumpFunc(const std::string& kind, const std::string& key, const FuncStruct& f,
                     const std::string& indent);
std::string DumpClass(const std::string& key, const ClassStruct& cls, const std::string& indent);
std::string DumpModule(const ModuleStruct& m, size_t index, const std::string& indent);

// Imports, symbols, errors and facts, in this order.
std::string DumpCompile(const Compile& c);

// Parses text with a fresh Compile and returns DumpCompile of it.
std::string ParseAndDump(const std::string& text);
// The same, parsing the bytes from a heap buffer of exactly their size, so
// that a read past the end is caught by the address sanitizer.
std::string ParseExactAndDump(const std::string& text);
