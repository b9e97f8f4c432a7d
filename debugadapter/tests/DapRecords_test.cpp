/*
 * Checks the JSON text of the debug adapter records in two steps. The first test holds Written,
 * which goes through the JSON tree, against literal strings; the second holds AppendJson, which
 * writes straight into a string, against Written. The literals therefore vouch for Written, and
 * Written in turn for AppendJson on awkward values that have no literal here.
 */
#include "DapRecords.h"

#include <gtest/gtest.h>

#include "Json.h"
#include "RecordJson.h"

// The whole text is compared, so a member that is added, dropped or moved fails its case. The
// literals list members in descending name order, such as verified, message, line.
TEST(DapRecords, EveryMemberIsWritten) {
  struct Case {
    const char* name;
    std::string written;
    const char* json;
  };
  StackFrame frame;
  frame.id = 4;
  frame.name = "main";
  frame.source.name = "a.ov";
  frame.line = 12;
  frame.level = 3;  // never written
  frame.presentationHint = "label";
  VariablePresentationHint hint;
  hint.kind = "property";
  hint.attributes = {"readOnly", "static"};
  hint.visibility = "public";
  Variable variable;
  variable.name = "m";
  variable.value = "Map(size=2)";
  variable.type = "Map";
  variable.variablesReference = 7;
  Breakpoint verified;
  verified.verified = true;
  verified.line = 3;
  Breakpoint said = verified;
  said.message = "said";
  Breakpoint noLine;
  // A default breakpoint writes "line":0, so the flag has to be cleared for the member to
  // disappear.
  noLine.hasLine = false;
  noLine.message = "no line";
  Thread thread;
  thread.id = 1;
  thread.name = "thread";
  const Case cases[] = {
      {"empty source", Written(Source()), R"({"path":"","name":""})"},
      {"source", Written(Source{"a.ov", "/w/a.ov"}), R"({"path":"/w/a.ov","name":"a.ov"})"},
      {"unverified breakpoint", Written(Breakpoint()), R"({"verified":false,"line":0})"},
      {"breakpoint", Written(verified), R"({"verified":true,"line":3})"},
      {"breakpoint with a message", Written(said),
       R"({"verified":true,"message":"said","line":3})"},
      {"breakpoint without a line", Written(noLine), R"({"verified":false,"message":"no line"})"},
      {"thread", Written(thread), R"({"name":"thread","id":1})"},
      {"stack frame with an empty path, without its level", Written(frame),
       R"({"source":{"path":"","name":"a.ov"},"presentationHint":"label","name":"main","line":12,"id":4,"column":0})"},
      {"empty stack frame", Written(StackFrame()),
       R"({"source":{"path":"","name":""},"presentationHint":"","name":"","line":0,"id":0,"column":0})"},
      {"presentation hint", Written(hint),
       R"({"visibility":"public","kind":"property","attributes":["readOnly","static"]})"},
      {"empty presentation hint", Written(VariablePresentationHint()),
       R"({"visibility":"","kind":"","attributes":[]})"},
      {"variable", Written(variable),
       R"x({"variablesReference":7,"value":"Map(size=2)","type":"Map","name":"m"})x"},
      {"variable without children", Written(Variable()),
       R"({"variablesReference":0,"value":"","type":"","name":""})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.json) << c.name;
}

// The records written straight as text read exactly as the tree writes
// them: the same member order, escapes, signs and digits.
TEST(DapRecords, WrittenAsTextAsTheTreeWritesThem) {
  StackFrame frame;
  frame.id = 2147483647;
  // The space after \x01 ends the hex escape; without it the e of "end" would be read as a further
  // digit.
  frame.name = "quote \" back \\ tab \t nul-free \x01 end";
  frame.source.name = "é.ov";
  // The byte ff occurs nowhere in UTF-8, so both writers must also agree on malformed text.
  frame.source.path = "/w/\xff.ov";
  frame.line = -5;
  frame.column = 0;
  frame.level = 9;
  frame.presentationHint = "label";
  Variable variable;
  variable.name = "[\"k\"]";
  variable.value = "\"a\nb\"";
  variable.type = "property";
  variable.variablesReference = -1;
  for (const StackFrame& f : {StackFrame(), frame}) {
    std::string text;
    f.AppendJson(text);
    EXPECT_EQ(text, Written(f));
  }
  for (const Variable& v : {Variable(), variable}) {
    std::string text = "[";  // appended to what is there
    v.AppendJson(text);
    EXPECT_EQ(text, "[" + Written(v));
  }
}
