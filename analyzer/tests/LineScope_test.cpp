// The scope of a line: every record of a parsed document whose range holds
// the line of the cursor ("^"), and which copy of it the scope holds.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Annotated.h"
#include "CaseNames.h"
#include "Compile.h"
#include "CompileDump.h"

namespace {

// The key under which `map` holds the record at `at`; "-" for none.
template <class Map>
std::string KeyOf(Map& map, const void* at) {
  if (!at) return "-";
  for (auto& entry : map)
    if (&entry.second == at) return entry.first;
  return "(elsewhere)";
}

// The name of the function at `at`, which the list of its owner `in` must
// hold; "-" for none.
template <class Owner>
std::string FuncIn(Owner* in, std::vector<FuncStruct> Owner::*list, const FuncStruct* at) {
  if (!at) return "-";
  if (in)
    for (const FuncStruct& f : in->*list)
      if (&f == at) return f.name;
  return "(elsewhere)";
}

// Each field, named by the key or name its record has where the field must
// find it: the class and the function among the document's own tables, the
// module among the declarations of its name ("M#1": the second), the
// module's class and function in the module's own record, each method in
// the class of the line beside it.
std::string Describe(Compile& c, const LineScope& s) {
  std::string module = s.module ? "(elsewhere)" : "-";
  for (auto& entry : c.m_modules)
    for (size_t i = 0; i < entry.second.size(); ++i)
      if (&entry.second[i] == s.module) module = entry.first + "#" + std::to_string(i);
  std::map<std::string, ClassStruct> none;
  return "class " + KeyOf(c.m_classes, s.cls) + ", method " +
         FuncIn(s.cls, &ClassStruct::methods, s.method) + ", module " + module + ", module class " +
         KeyOf(s.module ? s.module->classes : none, s.moduleClass) + ", module method " +
         FuncIn(s.moduleClass, &ClassStruct::methods, s.moduleMethod) + ", module function " +
         FuncIn(s.module, &ModuleStruct::funcs, s.moduleFunc) + ", function " +
         KeyOf(c.m_globeFuncs, s.func);
}

struct ScopeCase {
  const char* name;
  const char* text;  // the cursor marks the line
  const char* scope;
};
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

const ScopeCase kScopeCases[] = {
    {"a class method", "class A {\n  var p;\n  function m(x) {\n    var y = ^x;\n  }\n}\n",
     "class A, method m, module -, module class -, module method -, module function -, "
     "function -"},
    {"a class outside its methods", "class A {\n  var ^p;\n  function m(x) {}\n}\n",
     "class A, method -, module -, module class -, module method -, module function -, "
     "function -"},
    {"a module outside its functions and classes", "module M {\n  var ^v;\n  function f() {}\n}\n",
     "class -, method -, module M#0, module class -, module method -, module function -, "
     "function -"},
    // The document keeps its own copy of a module's class, under "M::C".
    {"a module class method",
     "module M {\n  class C {\n    function m() {\n      ^return 1;\n    }\n  }\n}\n",
     "class M::C, method m, module M#0, module class C, module method m, module function -, "
     "function -"},
    // ... and of a module's function, under "M::f".
    {"a module function", "module M {\n  var v;\n  function f(x) {\n    ^x = 1;\n  }\n}\n",
     "class -, method -, module M#0, module class -, module method -, module function f, "
     "function M::f"},
    {"the second declaration of a module", "module M {\n  var v;\n}\nmodule M {\n  var ^w;\n}\n",
     "class -, method -, module M#1, module class -, module method -, module function -, "
     "function -"},
    {"a global function", "var g;\nfunction f(a) {\n  return ^a;\n}\n",
     "class -, method -, module -, module class -, module method -, module function -, "
     "function f"},
    // The first and the last line of a range belong to it.
    {"the line of a function's closing brace", "function f(a) {\n  return a;\n^}\n",
     "class -, method -, module -, module class -, module method -, module function -, "
     "function f"},
    {"outside every declaration", "var g;\nfunction f() {}\n^// between\nclass A {}\n",
     "class -, method -, module -, module class -, module method -, module function -, "
     "function -"},
    {"a line past every record", "class A {\n}\n\n^\n",
     "class -, method -, module -, module class -, module method -, module function -, "
     "function -"},
};

class ScopeTable : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeTable, HoldsTheRecordsAroundTheLine) {
  const ScopeCase& tc = GetParam();
  Annotated doc(tc.text);
  ASSERT_TRUE(doc.hasCursor);
  Compile c(nullptr);
  c.Init(doc.text.c_str());
  ASSERT_TRUE(c.m_errors.empty()) << tc.text;
  const int line = doc.cursor.line;
  LineScope s = c.GetLineScope(line);
  EXPECT_EQ(s.line, line);
  EXPECT_EQ(Describe(c, s), tc.scope) << tc.text;
  // The lookups by line that the scope is made of give the same records.
  EXPECT_EQ(s.cls, c.GetLineClass(line));
  EXPECT_EQ(s.module, c.GetLineModule(line));
  EXPECT_EQ(s.func, c.GetLineFunc(line));
}

INSTANTIATE_TEST_SUITE_P(LineScope, ScopeTable, ::testing::ValuesIn(kScopeCases),
                         CaseNames(kScopeCases, &ScopeCase::name));

}  // namespace
