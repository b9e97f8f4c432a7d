// The parse driver: the top level of a document, imports, the recovery and
// the errors this level raises, compared as dumps of the Compile.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CompileDump.h"

namespace {

struct DriverCase {
  const char* name;
  const char* text;
  const char* dump;
};

const DriverCase kDriverCases[] = {
    {"empty", "", ""},
    {"blanks only", " \t\r\n\n", ""},
    {"import at end", "import lib/x", "import 0 \"lib/x\"\n"},
    {"import with semicolon", "import a.b/c;\nimport d", "import 0 \"a.b/c\"\nimport 1 \"d\"\n"},
    {"import of a non-word", "import ;", "error 0:7-8 \"; not is a modulename.\"\n"},
    {"import of a string", "import \"x\";",
     // the text of a string token is its body; the length range counts it
     "error 0:9-10 \"x not is a modulename.\"\n"},
    {"top-level statement", "x = 1;", "error 0:0-1 \"missing ';'\"\n"},
    {"stray brace", "}\nimport a;", "error 0:0-1 \"missing ';'\"\n"},
    {"logger before var", "@logger var x;", "error 0:8-11 \"var can't be behind '@logger'.\"\n"},
    {"statement then import", "print 1;\nimport a",
     "import 1 \"a\"\nerror 0:0-5 \"missing ';'\"\n"},
    {"two statements on two lines", "a;\n  b c;",
     "error 0:0-1 \"missing ';'\"\nerror 1:0-3 \"missing ';'\"\n"},
};

class DriverTable : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverTable, Dump) {
  const DriverCase& tc = GetParam();
  EXPECT_EQ(ParseExactAndDump(tc.text), tc.dump) << tc.name;
}

INSTANTIATE_TEST_SUITE_P(TopLevel, DriverTable, ::testing::ValuesIn(kDriverCases));

TEST(Driver, SameTextTwiceGivesSameDump) {
  const std::string text = "import a\nx = 1;\n'ab' }\n@logger 5\nimport ;\n";
  Compile c(nullptr);
  c.Init(text.c_str());
  const std::string first = DumpCompile(c);
  c.Init(text.c_str());
  EXPECT_EQ(DumpCompile(c), first);
  EXPECT_FALSE(first.empty());
}

}  // namespace
