// The test dump of a Compile renders every table in a stable, readable form.

#include "CompileDump.h"

#include <gtest/gtest.h>

namespace {

// Builds a variable with one recorded place. The end column is one past the last byte: "count" at
// 4 ends at 9. Declared and public are set so that neither adds a word to the dump; a test that
// wants one changes the field afterwards.
ProStruct Pro(const std::string& name, int line, int start) {
  ProStruct p;
  p.name = name;
  p.lines = {line};
  p.startCols = {start};
  p.endCols = {start + static_cast<int>(name.size())};
  p.isDeclared = true;
  p.access = CS_PUBLIC;
  return p;
}

// The name's end column follows the same rule, so "add" at 9 gives 9-12. Access is set because
// DumpFunc prints any value but CS_PUBLIC.
FuncStruct Func(const std::string& name, int startLine, int endLine, int col) {
  FuncStruct f;
  f.name = name;
  f.startLine = startLine;
  f.endLine = endLine;
  f.nameStartCol = col;
  f.nameEndCol = col + static_cast<int>(name.size());
  f.access = CS_PUBLIC;
  return f;
}

// The tables are filled by hand, not by a parse, so a failure here points at the dump and not at
// the parser.
TEST(CompileDump, SymbolsImportsErrorsAndFacts) {
  Compile c(nullptr);
  c.m_imports.push_back({0, "lib/x"});
  c.m_errors.push_back(ErrorStruct(2, 0, 1, "missing ';'"));

  ProStruct count = Pro("count", 1, 4);
  count.doc = " the count\n\tmore";
  // The empty second name checks that an entry without text still shows, as "".
  count.classNames = {"Map", ""};
  c.m_globeVars["count"] = count;
  ProStruct limit = Pro("LIMIT", 3, 6);
  limit.isConst = true;
  limit.constValue = "- 1";
  c.m_globeConsts["LIMIT"] = limit;

  FuncStruct add = Func("add", 4, 6, 9);
  add.parms = {"a", "b"};
  add.locals["a"] = Pro("a", 4, 13);
  ProStruct s = Pro("s", 5, 2);
  s.isDeclared = false;
  s.moduleName = "M";
  add.locals["s"] = s;
  add.returnBaseTypes = {"int"};
  c.m_globeFuncs["add"] = add;

  ClassStruct node;
  node.name = "Node";
  node.moduleName = "M";
  node.baseName = "lib::Base";
  node.startLine = 8;
  node.endLine = 12;
  node.nameStartCol = 8;
  node.nameEndCol = 12;
  node.ctorDocs = {" A node."};
  // One empty example is not the same as no examples: the list has an entry, so ctorExamples=[""]
  // is expected.
  node.ctorExamples = {""};
  ProStruct child = Pro("child", 9, 8);
  child.access = CS_PRIVATE;
  node.properties["child"] = child;
  FuncStruct run = Func("run", 10, 10, 21);
  run.className = "Node";
  run.moduleName = "M";
  run.access = CS_PROTECTED;
  node.methods.push_back(run);
  // The map stores a copy, so node must be complete by now; later changes to it would miss this
  // entry. The qualified key differs from the name and brings out name=Node, which the copy stored
  // in the module below lacks.
  c.m_classes["M::Node"] = node;

  ModuleStruct m;
  m.name = "M";
  m.startLine = 7;
  m.endLine = 13;
  m.nameStartCol = 7;
  m.nameEndCol = 8;
  m.classes["Node"] = node;
  c.m_modules["M"].push_back(m);

  Compile::FUNC_RETURN_TYPE group;
  group.classTypes = {"Node"};
  group.inClass = true;
  group.moduleName = "M";
  c.m_funcReturnTypes["make"].push_back(group);
  Compile::PRO_ASSIGN_INFO info;
  info.sourceName = "a";
  info.parmFuncName = "add";
  // Zero is a real position and has to be printed, as parm=add#0.
  info.parmIndex = 0;
  c.m_proAssignInfos["x"].push_back(info);
  Compile::FUNC_PARM_TYPE call;
  Compile::FUNC_CALL_PARM arg;
  arg.argName = "g";
  arg.argIsFunc = true;
  arg.classTypes = {"g"};
  call.args.push_back(arg);
  // A default argument with only a base type added: it has no name and no parameter link, so it
  // prints as "_ base=[int]".
  call.args.push_back(Compile::FUNC_CALL_PARM());
  call.args.back().baseTypes = {"int"};
  c.m_funcCallParms["add"].push_back(call);

  EXPECT_EQ(DumpCompile(c),
            "import 0 \"lib/x\"\n"
            "var count @1:4-9 classes=[Map, \"\"] doc=\" the count\\n\\tmore\"\n"
            "const LIMIT @3:6-11 const value=\"- 1\"\n"
            "func add lines=4-6 @4:9-12 parms=[a, b] returnBase=[int]\n"
            "  local a @4:13-14\n"
            "  local s @5:2-3 undeclared module=M\n"
            "class M::Node name=Node lines=8-12 @8:8-12 module=M extends=lib::Base ctorDocs=[\" A "
            "node.\"] "
            "ctorExamples=[\"\"]\n"
            "  property child @9:8-13 access=private\n"
            "  method run lines=10-10 @10:21-24 parms=[] access=protected module=M class=Node\n"
            "module M#0 lines=7-13 @7:7-8\n"
            "  class Node lines=8-12 @8:8-12 module=M extends=lib::Base ctorDocs=[\" A node.\"] "
            "ctorExamples=[\"\"]\n"
            "    property child @9:8-13 access=private\n"
            "    method run lines=10-10 @10:21-24 parms=[] access=protected module=M class=Node\n"
            "error 2:0-1 \"missing ';'\"\n"
            "returnType make inClass module=M classes=[Node]\n"
            "assignInfo x <- a parm=add#0\n"
            "call add(g() classes=[g] | _ base=[int])\n");
}

// RIGHT_BRACE and QUESTION, the table's last entry, would print wrongly if a name before them were
// lost or doubled. The codes 16 and 81 fall on empty places and come back as numbers.
TEST(CompileDump, StateNamesAndQuoting) {
  EXPECT_EQ(StateName(CS_RIGHT_BRACE), "RIGHT_BRACE");
  EXPECT_EQ(StateName(CS_QUESTION), "QUESTION");
  EXPECT_EQ(StateName(16), "16");
  EXPECT_EQ(StateName(81), "81");
  EXPECT_EQ(Quote("a\"b\\\x01"), "\"a\\\"b\\\\\\x01\"");
}

}  // namespace
