// The analyzer on whatever an editor may hold: every prefix of every fixture
// and byte-level mutations of them parse to the end with every column at or
// above 0; deep nesting, long operator chains, huge literals and words, and
// many calls of one function are read without exhausting the stack or
// slowing down quadratically.

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BodyReader.h"
#include "CompileDump.h"
#include "ScriptGenerator.h"

namespace {

// Every column of an error or of a recorded position is at or above 0, and
// no range ends before it starts.
void ExpectSaneColumns(const Compile& c, const std::string& what) {
  for (const ErrorStruct& e : c.m_errors) {
    ASSERT_GE(e.line, 0) << what;
    ASSERT_GE(e.startCol, 0) << what << " " << e.message;
    ASSERT_GE(e.endCol, e.startCol) << what << " " << e.message;
  }
  auto checkPro = [&](const ProStruct& p) {
    for (int col : p.startCols) ASSERT_GE(col, 0) << what << " " << p.name;
    for (int col : p.endCols) ASSERT_GE(col, 0) << what << " " << p.name;
  };
  auto checkFunc = [&](const FuncStruct& f) {
    ASSERT_GE(f.nameStartCol, 0) << what << " " << f.name;
    for (const auto& l : f.locals) checkPro(l.second);
  };
  for (const auto& f : c.m_globeFuncs) checkFunc(f.second);
  for (const auto& v : c.m_globeVars) checkPro(v.second);
  for (const auto& cls : c.m_classes) {
    for (const auto& p : cls.second.properties) checkPro(p.second);
    for (const FuncStruct& m : cls.second.methods) checkFunc(m);
  }
}

// Parses exactly these bytes from a heap buffer of their size, so that a
// read past the end is caught by the address sanitizer; the context pointers
// are all null again afterwards.
void ParseBytes(Compile& c, const std::string& text, const std::string& what) {
  std::unique_ptr<char[]> buf(new char[text.size() ? text.size() : 1]);
  text.copy(buf.get(), text.size());
  c.Init(buf.get(), text.size());
  EXPECT_EQ(c.m_curPro, nullptr) << what;
  EXPECT_EQ(c.m_curFunc, nullptr) << what;
  EXPECT_EQ(c.m_curClass, nullptr) << what;
  EXPECT_EQ(c.m_depth, 0) << what;
  ExpectSaneColumns(c, what);
}

// Reads the bytes as a function body, the statement reader by itself, with
// `c` cleared first. The callers reuse one Compile over many bodies: each
// new one takes a megabyte for its token, which the address sanitizer maps
// and unmaps, thousands of times over in a run of every prefix.
void ReadBodyBytes(Compile& c, const std::string& body, const std::string& what) {
  c.Clear();
  ReadBody(c, body);
  EXPECT_EQ(c.m_curPro, nullptr) << what;
  EXPECT_EQ(c.m_depth, 0) << what;
  ExpectSaneColumns(c, what);
}

// The seed documents of the parse fuzz target, in name order.
std::vector<std::string> FuzzSeeds() {
  const std::string dir = std::string(OV_SOURCE_DIR) + "/fuzz/corpus/compile_fuzz/";
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> out;
  for (const std::string& name : names) {
    std::ifstream in(dir + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out.push_back(text.str());
  }
  return out;
}

// The fixtures: the bodies of the expression and statement tables, each
// also as the body of a method, a generated script with every declaration
// and statement form, and the seeds of the parse fuzz target.
std::vector<std::string> Fixtures() {
  std::vector<std::string> out = FuzzSeeds();
  EXPECT_GE(out.size(), 4u);
  auto addTable = [&](const BodyCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      std::string body = cases[i].body;
      TakeBodyContext(body);
      out.push_back("function f(a, b) {\n" + body);
      out.push_back("class K extends Base {\n  function m() {\n" + body + "\n}");
    }
  };
  addTable(kExpressionCases, kExpressionCasesCount);
  addTable(kStatementCases, kStatementCasesCount);
  out.push_back(GenerateScript(70));
  return out;
}

TEST(ParseRobustness, EveryPrefixOfEveryFixture) {
  Compile c(nullptr);
  for (const std::string& fixture : Fixtures()) {
    for (size_t n = 0; n <= fixture.size(); ++n) {
      ParseBytes(c, fixture.substr(0, n), "prefix " + std::to_string(n) + " of\n" + fixture);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ParseRobustness, EveryPrefixOfEveryBody) {
  Compile c(nullptr);
  for (const std::string& fixture : Fixtures()) {
    size_t open = fixture.find('{');
    std::string body = fixture.substr(open + 1);
    for (size_t n = 0; n <= body.size(); ++n) {
      ReadBodyBytes(c, body.substr(0, n), "prefix " + std::to_string(n) + " of\n" + body);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(ParseRobustness, ByteMutationsOfEveryFixture) {
  // Each byte in turn is replaced by one of these, or deleted.
  const char kBytes[] = {'(',  ')',  '{', '}', '[', ']', ';', ',',  ':',    '?',    '"',    '\'',
                         '\n', '\r', '=', '.', '-', '+', '!', '\0', '\x7f', '\xc3', '\xff', ' '};
  const size_t kCount = sizeof kBytes;
  Compile c(nullptr);
  size_t round = 0;
  for (const std::string& fixture : Fixtures()) {
    for (size_t i = 0; i < fixture.size(); ++i) {
      std::string replaced = fixture;
      replaced[i] = kBytes[round++ % kCount];
      ParseBytes(c, replaced, "replaced byte " + std::to_string(i) + " of\n" + fixture);
      std::string deleted = fixture;
      deleted.erase(i, 1);
      ParseBytes(c, deleted, "deleted byte " + std::to_string(i) + " of\n" + fixture);
      if (HasFatalFailure()) return;
    }
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ParseRobustness, DeepNestingIsBoundedAndRecovers) {
  const std::vector<std::string> bodies = {
      "x = " + Repeat("(", 10000) + "1" + Repeat(")", 10000) + ";\ny = 1;\n}",
      "x = " + Repeat("(", 10000) + "\n}",
      "x = " + Repeat("f(", 10000) + Repeat(")", 10000) + ";\n}",
      "x = " + Repeat("[", 10000) + Repeat("]", 10000) + ";\n}",
      "x = " + Repeat("{\"k\": ", 10000) + "1" + Repeat("}", 10000) + ";\n}",
      "x = " + Repeat("a[", 10000) + "0" + Repeat("]", 10000) + ";\n}",
      "x = " + Repeat("c ? ", 10000) + "1" + Repeat(" : 2", 10000) + ";\n}",
      "x = " + Repeat("-(", 10000) + "1" + Repeat(")", 10000) + ";\n}",
      Repeat("{", 10000) + Repeat("}", 10000) + "\ny = 1;\n}",
      Repeat("{", 10000) + "\n}",
      Repeat("if (a) ", 10000) + "f();\n}",
      Repeat("while (a) ", 10000) + "f();\n}",
      Repeat("do ", 10000) + "f();" + Repeat(" while (a);", 10000) + "\n}",
      Repeat("(", 10000) + "a" + Repeat(")", 10000) + ";\n}",
      Repeat("a ? ", 10000) + "b() : c();\n}",
      "switch (x) { case 1: " + Repeat("{", 10000) + "\n}",
  };
  for (const std::string& body : bodies) {
    Compile c(nullptr);
    ReadBodyBytes(c, body, body.substr(0, 40));
    ParseBytes(c, "function f() {\n" + body + "\nfunction g() { h(); }\n", body.substr(0, 40));
  }
}

TEST(ParseRobustness, NestingBelowTheBoundIsAccepted) {
  Compile c(nullptr);
  std::string body = "x = " + Repeat("(", 200) + "f(1)" + Repeat(")", 200) + ";\n" +
                     Repeat("if (a) {", 200) + "g();" + Repeat("}", 200) + "\n}";
  ReadBody(c, body);
  EXPECT_EQ(DumpErrors(c), "");
  EXPECT_EQ(DumpCalls(c), "call f(_ base=[int])\ncall g(_)\n");
}

TEST(ParseRobustness, LongOperatorChainsAndElseIfChains) {
  std::string chain = "x = a0";
  for (int i = 1; i < 5000; ++i) chain += " + a" + std::to_string(i);
  Compile c(nullptr);
  ReadBody(c, chain + ";\ny = 1;\n}");
  EXPECT_EQ(DumpErrors(c), "");

  std::string calls = "x = f(a0)";
  for (int i = 1; i < 5000; ++i) calls += " + f(a" + std::to_string(i % 3) + ")";
  Compile c2(nullptr);
  ReadBody(c2, calls + ";\n}");
  EXPECT_EQ(DumpErrors(c2), "");
  EXPECT_EQ(c2.m_funcCallParms["f"].size(), 3u);  // equal calls once

  std::string elseIfs = "if (a) f();";
  for (int i = 0; i < 5000; ++i) elseIfs += " else if (a" + std::to_string(i) + ") f();";
  Compile c3(nullptr);
  ReadBody(c3, elseIfs + " else g();\n}");
  EXPECT_EQ(DumpErrors(c3), "");
  EXPECT_EQ(c3.m_funcCallParms["f"].size(), 5001u);

  std::string conditionals = "a0 ? f() : ";
  for (int i = 1; i < 5000; ++i) conditionals += "a" + std::to_string(i) + " ? f() : ";
  Compile c4(nullptr);
  ReadBody(c4, conditionals + "g();\n}");
  EXPECT_EQ(DumpErrors(c4), "");
}

TEST(ParseRobustness, HugeStringsAndWords) {
  const std::string big(1100000, 'a');
  const std::vector<std::string> bodies = {
      "x = \"" + big + "\";\ny = 1;\n}", "x = \"" + big + "\n}",
      "x = " + big + ";\ny = 1;\n}",     big + "(1);\n}",
      "x = '" + big + "';\n}",           "return \"" + big + "\";\n}",
      "// " + big + "\nx = 1;\n}",
  };
  for (const std::string& body : bodies) {
    Compile c(nullptr);
    ReadBodyBytes(c, body, body.substr(0, 12));
    ParseBytes(c, "function f() {\n" + body + "\n", body.substr(0, 12));
  }
}

TEST(ParseRobustness, ManyCallsOfOneFunction) {
  // Statements record every call; expressions record equal calls once.
  std::string statements, expressions;
  for (int i = 0; i < 10000; ++i) {
    statements += "f(a" + std::to_string(i) + ", [1], 2);\n";
    expressions += "x = f(a" + std::to_string(i % 100) + ", {}, \"s\");\n";
  }
  Compile c(nullptr);
  ReadBody(c, statements + expressions + "}");
  EXPECT_EQ(DumpErrors(c), "");
  EXPECT_EQ(c.m_funcCallParms["f"].size(), 10000u + 100u);
}

}  // namespace
