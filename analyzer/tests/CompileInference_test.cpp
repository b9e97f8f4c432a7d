// Type inference across documents: facts recorded directly on two or three
// Compile objects, asked through a small workspace that fans each query out
// to every document in path order, as the server's workspace does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CompileDump.h"
#include "WorkSpaceQuery.h"

namespace {

using Names = std::vector<std::string>;

// The documents of a workspace, in path order. Registered for the life of
// the object; whatever was registered before comes back afterwards.
class FakeWorkSpace final : public IWorkSpaceQuery {
 public:
  // The previous registration is read in the initializer list, before the body registers this
  // object. Registering first would make m_saved point at the object itself, and the destructor
  // would then put back a pointer to something already gone.
  explicit FakeWorkSpace(int documents) : m_saved(RegisteredWorkSpaceQuery()) {
    for (int i = 0; i < documents; ++i) m_docs.push_back(std::make_unique<Compile>(nullptr));
    RegisterWorkSpaceQuery(this);
  }
  // Workspaces must end in the reverse order of their creation, since each puts back only what it
  // found. The body runs before the members are destroyed, so this object is no longer registered
  // when its documents go.
  ~FakeWorkSpace() { RegisterWorkSpaceQuery(m_saved); }

  Compile& doc(size_t i) { return *m_docs[i]; }

  // Every document appends to the same two lists, so the loop order is the order of the answer. A
  // null baseTypes is handed on as it is. Nothing is cleared here, because nested queries come
  // through the same entry points and rely on the marks already set.
  void FindProStructType(std::string& name, Names& classTypes, Names* baseTypes) override {
    ++asked;
    for (auto& d : m_docs) d->FindProStructType(name, classTypes, baseTypes);
  }
  void FindFuncReturnType(std::string& name, Names& classTypes, Names* baseTypes) override {
    ++asked;
    for (auto& d : m_docs) d->FindFuncReturnType(name, classTypes, baseTypes);
  }
  void FindFuncParmType(const std::string& name, int index, Names& classTypes,
                        Names* baseTypes) override {
    ++asked;
    for (auto& d : m_docs) d->FindFuncParmType(name, index, classTypes, baseTypes);
  }
  // Has to run between two independent questions; otherwise the documents still count the names of
  // the first one as answered.
  void ClearTypeFindSet() override {
    for (auto& d : m_docs) d->ClearFindSets();
  }

  int asked = 0;

 private:
  IWorkSpaceQuery* m_saved;
  // Filled only in the constructor, so a reference from doc() stays valid for the life of the
  // workspace. The index is the path order.
  std::vector<std::unique_ptr<Compile>> m_docs;
};

ProStruct Var(const std::string& name, const std::string& moduleName = "") {
  ProStruct p;
  p.name = name;
  p.moduleName = moduleName;
  return p;
}

FuncStruct Func(const std::string& name) {
  FuncStruct f;
  f.name = name;
  return f;
}

// x = y (or x = y() when isFunc)
void Assign(Compile& c, const std::string& target, const std::string& source, bool isFunc = false) {
  // The empty module, the empty function name and the index -1 record a source that has no module
  // context and is not a parameter.
  ProStruct x = Var(target);
  c.AddProAssignInfo(&x, source, "", isFunc, "", -1);
}

void SetClasses(Compile& c, const std::string& target, const Names& classes) {
  ProStruct x = Var(target);
  // The last argument chooses the list of the group: false files the names as classes, true as
  // base types.
  c.AddProAssignType(&x, classes, false);
}

// The parameter fields keep their defaults, so a test that models a forwarded parameter sets
// parmFuncName and parmIndex itself. An empty argName with classes stands for an argument such as
// "new A", which has a type but no name to follow.
Compile::FUNC_CALL_PARM Arg(const std::string& argName, const Names& classes = {},
                            bool isFunc = false) {
  Compile::FUNC_CALL_PARM a;
  a.argName = argName;
  a.classTypes = classes;
  a.argIsFunc = isFunc;
  return a;
}

// Writes to the call table directly, without parsing. Calls of one function are kept in the order
// they are added, and that order shows in the answers.
void AddCall(Compile& c, const std::string& called, std::vector<Compile::FUNC_CALL_PARM> args) {
  Compile::FUNC_PARM_TYPE call;
  call.args = std::move(args);
  c.m_funcCallParms[called].push_back(std::move(call));
}

// Clears the guards first, so each call is a question of its own. The name is copied because the
// query takes it by non-const reference.
Names AskPro(FakeWorkSpace& ws, const std::string& name, Names* bases = nullptr) {
  ws.ClearTypeFindSet();
  Names classes;
  std::string n = name;
  ws.FindProStructType(n, classes, bases);
  return classes;
}

// ---------------------------------------------------------------------------
// Recording

TEST(FactRecording, DirectGroupsMergeByClassAndModuleContext) {
  FakeWorkSpace ws(1);
  Compile& c = ws.doc(0);
  ModuleStruct m;
  m.name = "M";
  ClassStruct cls;
  cls.name = "K";
  ProStruct x = Var("x", "Q");

  // Setting the current module and class by hand puts the document where the parser would be
  // inside class K of module M. Both are part of what decides which group a fact joins.
  c.m_curModule = &m;
  c.m_curClass = &cls;
  c.AddProAssignType(&x, {"Foo", "Foo"}, false);
  c.m_curModule = nullptr;
  c.m_curClass = nullptr;
  c.AddProAssignType(&x, {"Bar"}, false);
  c.m_curModule = &m;
  c.m_curClass = &cls;
  // Back in the context of the first group, so no new group appears: Baz is appended, Foo is
  // already there, and the base type that follows joins the same group in its own list.
  c.AddProAssignType(&x, {"Baz", "Foo"}, false);
  c.AddProAssignType(&x, {"int"}, true);
  c.m_curClass = nullptr;  // same module, outside classes: a third group
  c.AddProAssignType(&x, {"Qux"}, false);
  // The module and class are locals that are destroyed before ws, so the document is left without
  // pointers to them.
  c.m_curModule = nullptr;

  // A new group copies the given list as it is; a merge skips what is there.
  EXPECT_EQ(DumpFacts(c),
            "proType x inClass module=M qualifier=Q classes=[Foo, Foo, Baz] base=[int]\n"
            "proType x classes=[Bar]\n"
            "proType x module=M qualifier=M classes=[Qux]\n");
  // The query flattens the groups in the order they were created and drops repeats: [Foo, Foo,
  // Baz], [Bar] and [Qux] become Foo, Baz, Bar, Qux.
  Names bases;
  EXPECT_EQ(AskPro(ws, "x", &bases), (Names{"Foo", "Baz", "Bar", "Qux"}));
  EXPECT_EQ(bases, (Names{"int"}));
}

TEST(FactRecording, ReturnGroupsKeepNoQualifier) {
  FakeWorkSpace ws(1);
  Compile& c = ws.doc(0);
  ModuleStruct m;
  m.name = "M";
  FuncStruct f = Func("get");
  c.AddFuncReturnType(&f, {"int"}, true);
  c.m_curModule = &m;
  c.AddFuncReturnType(&f, {"Foo"}, false);
  c.m_curModule = nullptr;
  // Joins the first group although the group of M was recorded in between, because the module
  // context decides and not the latest entry. The int is known there already, so only string is
  // added.
  c.AddFuncReturnType(&f, {"string", "int"}, true);
  EXPECT_EQ(DumpFacts(c),
            "returnType get base=[int, string]\n"
            "returnType get module=M classes=[Foo]\n");
}

TEST(FactRecording, FirstDeferredFactForASourceWins) {
  FakeWorkSpace ws(1);
  Compile& c = ws.doc(0);
  ProStruct y = Var("y", "N");
  c.AddProAssignInfo(&y, "a", "", false, "", -1);
  c.AddProAssignInfo(&y, "a", "M", true, "f", 2);
  c.AddProAssignInfo(&y, "b", "M", true, "", -1);
  // Same source name and same module as the fact before it, so it is dropped even though it
  // differs in kind and parameter. The dump keeps b() without a parameter.
  c.AddProAssignInfo(&y, "b", "M", false, "g", 1);
  c.AddFuncReturnInfo("f", "a", false, "f", 0);
  c.AddFuncReturnInfo("f", "a", true, "", -1);
  // «a» and «M::a» are two sources: the results of a module's function
  // and of a name without a module stay apart.
  EXPECT_EQ(DumpFacts(c),
            "returnInfo f <- a parm=f#0\n"
            "assignInfo y <- a target=N\n"
            "assignInfo y <- a() parm=f#2 target=N context=M\n"
            "assignInfo y <- b() target=N context=M\n");

  // The plain fact of y leads to the variable a. The call fact carries the context M, while
  // AsFunction is recorded for an a without a module, so it must stay out of the answer.
  SetClasses(c, "a", {"AsVariable"});
  FuncStruct a = Func("a");
  c.AddFuncReturnType(&a, {"AsFunction"}, false);
  EXPECT_EQ(AskPro(ws, "y"), (Names{"AsVariable"}));
}

// ---------------------------------------------------------------------------
// Queries

TEST(TypeQuery, DocumentsAnswerInPathOrder) {
  FakeWorkSpace ws(3);
  // Recorded in the order 2, 0, 1, so that the expected order can come only from the documents'
  // positions. The second Foo, in document 1, must not show up again.
  SetClasses(ws.doc(2), "x", {"Baz"});
  SetClasses(ws.doc(0), "x", {"Foo"});
  SetClasses(ws.doc(1), "x", {"Bar", "Foo"});
  EXPECT_EQ(AskPro(ws, "x"), (Names{"Foo", "Bar", "Baz"}));
}

TEST(TypeQuery, DeferredFactsAreFollowedDepthFirstAcrossDocuments) {
  FakeWorkSpace ws(2);
  Compile& a = ws.doc(0);
  Compile& b = ws.doc(1);
  // x = p; x = q();  p = r;  r holds R (in b), p holds P, q returns Q.
  SetClasses(a, "x", {"X"});
  // The order of these two facts decides the answer. p gives P in a and then, through b, R; only
  // after that is q() asked. Going level by level would give X, P, Q, R instead.
  Assign(a, "x", "p");
  Assign(a, "x", "q", true);
  Assign(b, "p", "r");
  SetClasses(a, "p", {"P"});
  SetClasses(b, "r", {"R"});
  FuncStruct q = Func("q");
  b.AddFuncReturnType(&q, {"Q"}, false);
  // everything p leads to comes before q's result
  EXPECT_EQ(AskPro(ws, "x"), (Names{"X", "P", "R", "Q"}));
}

TEST(TypeQuery, ParameterSourcesAskTheCallersAndTheBareName) {
  FakeWorkSpace ws(2);
  Compile& a = ws.doc(0);
  Compile& b = ws.doc(1);
  // function f(v) { x = v; }   with callers f(new A) in a and f(w) in b
  ProStruct x = Var("x");
  // The parameter is resolved before the bare name: the call in a gives A, the call in b leads
  // through w to W, and only then does v as a variable give V.
  a.AddProAssignInfo(&x, "v", "", false, "f", 0);
  AddCall(a, "f", {Arg("", {"A"})});
  AddCall(b, "f", {Arg("w")});
  SetClasses(b, "w", {"W"});
  SetClasses(a, "v", {"V"});
  EXPECT_EQ(AskPro(ws, "x"), (Names{"A", "W", "V"}));
}

TEST(TypeQuery, ReturnFactsFollowParametersAndCalls) {
  FakeWorkSpace ws(1);
  Compile& c = ws.doc(0);
  // function id(a) { return a; }  id(new Foo);  function g() { return id(); }
  c.AddFuncReturnInfo("id", "a", false, "id", 0);
  AddCall(c, "id", {Arg("", {"Foo"})});
  // Foo is three steps away from the question: the result of g is the result of id, which is
  // argument 0 of the calls of id, and the one call there passes Foo.
  c.AddFuncReturnInfo("g", "id", true, "", -1);
  FuncStruct g = Func("g");
  c.AddFuncReturnType(&g, {"long"}, true);
  ws.ClearTypeFindSet();
  Names classes, bases;
  std::string name = "g";
  ws.FindFuncReturnType(name, classes, &bases);
  EXPECT_EQ(classes, (Names{"Foo"}));
  EXPECT_EQ(bases, (Names{"long"}));
}

TEST(TypeQuery, ParameterTypesComeFromCallsWithEnoughArguments) {
  FakeWorkSpace ws(2);
  Compile& a = ws.doc(0);
  Compile& b = ws.doc(1);
  // Has no argument at position 1, so it adds nothing to the first question. It is the only call
  // that contributes to the second one, about position 0.
  AddCall(a, "add", {Arg("", {"One"})});
  AddCall(a, "add", {Arg("u"), Arg("", {"Foo"})});
  // an argument that is a call: make() returns Made
  AddCall(b, "add", {Arg(""), Arg("make", {}, true)});
  FuncStruct make = Func("make");
  a.AddFuncReturnType(&make, {"Made"}, false);
  // an argument that is a parameter of the caller: function h(p) { add(0, p); }  h(1, new Pee)
  Compile::FUNC_CALL_PARM p = Arg("p");
  p.parmFuncName = "h";
  p.parmIndex = 1;
  // Passed to h at position 0, while the chain from add asks h for position 1. Its int must
  // therefore not reach the base types, which are expected to stay empty.
  Compile::FUNC_CALL_PARM lit;
  lit.baseTypes = {"int"};
  AddCall(b, "add", {Arg(""), p});
  AddCall(b, "h", {lit, Arg("", {"Pee"})});

  ws.ClearTypeFindSet();
  Names classes, bases;
  // Guard keys join function name and position, as in "add 1", so another position is a separate
  // question. A document marks the key even if it holds no call of that function, as a does for "h
  // 1".
  ws.FindFuncParmType("add", 1, classes, &bases);
  EXPECT_EQ(classes, (Names{"Foo", "Made", "Pee"}));
  EXPECT_TRUE(bases.empty());
  // every nested query goes to every document
  EXPECT_EQ(a.m_findParmSet, (std::set<std::string>{"add 1", "h 1"}));
  EXPECT_EQ(b.m_findParmSet, (std::set<std::string>{"add 1", "h 1"}));

  ws.ClearTypeFindSet();
  classes.clear();
  ws.FindFuncParmType("add", 0, classes, &bases);
  EXPECT_EQ(classes, (Names{"One"}));
}

TEST(TypeQuery, NullBaseTypesIsPassedToEveryNestedQuery) {
  FakeWorkSpace ws(2);
  Compile& a = ws.doc(0);
  Compile& b = ws.doc(1);
  ProStruct x = Var("x");
  a.AddProAssignType(&x, {"int"}, true);
  Assign(a, "x", "f", true);
  FuncStruct f = Func("f");
  b.AddFuncReturnType(&f, {"float"}, true);
  b.AddFuncReturnType(&f, {"F"}, false);
  Compile::FUNC_CALL_PARM lit;
  lit.baseTypes = {"bool"};
  AddCall(b, "k", {lit});
  b.AddFuncReturnInfo("f", "k", false, "k", 0);

  // The first question runs without a base list along the whole path: x in a, f in b, then
  // argument 0 of k. The second takes the same path and collects one base type at each stop: int,
  // float, bool.
  EXPECT_EQ(AskPro(ws, "x"), (Names{"F"}));
  Names bases;
  EXPECT_EQ(AskPro(ws, "x", &bases), (Names{"F"}));
  EXPECT_EQ(bases, (Names{"int", "float", "bool"}));
}

TEST(TypeQuery, CyclesEndAndGiveTheUnion) {
  FakeWorkSpace ws(2);
  Compile& a = ws.doc(0);
  Compile& b = ws.doc(1);
  // function f() { return g(); }  function g() { return f(); }, in two documents
  a.AddFuncReturnInfo("f", "g", true, "", -1);
  b.AddFuncReturnInfo("g", "f", true, "", -1);
  FuncStruct f = Func("f"), g = Func("g");
  a.AddFuncReturnType(&f, {"F"}, false);
  b.AddFuncReturnType(&g, {"G"}, false);
  // x = x; and a parameter passed on to itself: function r(p) { r(p); }
  Assign(a, "x", "x");
  Compile::FUNC_CALL_PARM p = Arg("p");
  p.parmFuncName = "r";
  p.parmIndex = 0;
  AddCall(a, "r", {p});

  ws.ClearTypeFindSet();
  Names classes;
  std::string name = "f";
  // In a, f gives F and leads to g; in b, g gives G and leads back to f, where a has answered
  // already. The guard ends the circle there with both results collected.
  ws.FindFuncReturnType(name, classes, nullptr);
  EXPECT_EQ(classes, (Names{"F", "G"}));
  EXPECT_TRUE(AskPro(ws, "x").empty());
  ws.ClearTypeFindSet();
  classes.clear();
  ws.FindFuncParmType("r", 0, classes, nullptr);
  EXPECT_TRUE(classes.empty());
}

TEST(TypeQuery, GuardsHoldUntilTheWorkspaceClearsThem) {
  FakeWorkSpace ws(2);
  SetClasses(ws.doc(0), "x", {"Foo"});
  Assign(ws.doc(1), "x", "y");
  SetClasses(ws.doc(1), "y", {"Bar"});

  EXPECT_EQ(AskPro(ws, "x"), (Names{"Foo", "Bar"}));
  // asked again without clearing: every document has already answered
  Names again;
  std::string x = "x";
  ws.FindProStructType(x, again, nullptr);
  ws.doc(0).FindProStructType("y", again, nullptr);
  EXPECT_TRUE(again.empty());
  // cleared: the same answer comes back
  EXPECT_EQ(AskPro(ws, "x"), (Names{"Foo", "Bar"}));
}

TEST(TypeQuery, ListsThatAlreadyHoldANameDoNotGetItTwice) {
  FakeWorkSpace ws(1);
  SetClasses(ws.doc(0), "x", {"Foo", "Bar"});
  ws.ClearTypeFindSet();
  Names classes{"Bar"};
  std::string x = "x";
  ws.FindProStructType(x, classes, nullptr);
  EXPECT_EQ(classes, (Names{"Bar", "Foo"}));
}

TEST(TypeQuery, NegativeIndexAnswersNothing) {
  FakeWorkSpace ws(1);
  Compile& c = ws.doc(0);
  AddCall(c, "f", {Arg("", {"Foo"})});
  // a fact that names a parameter without a position
  ProStruct x = Var("x");
  c.AddProAssignInfo(&x, "v", "", false, "f", -1);
  Names classes;
  // A negative position is turned away before the guard is touched, so no key is left in
  // m_findParmSet.
  c.FindFuncParmType("f", -1, classes, nullptr);
  EXPECT_TRUE(classes.empty());
  EXPECT_TRUE(c.m_findParmSet.empty());
  EXPECT_TRUE(AskPro(ws, "x").empty());
}

TEST(TypeQuery, NamesNoTableHoldsLeaveTheListsAsTheyWere) {
  FakeWorkSpace ws(2);
  Names classes{"Keep"}, bases{"int"};
  std::string n = "nothing";
  ws.FindProStructType(n, classes, &bases);
  ws.FindFuncReturnType(n, classes, &bases);
  ws.FindFuncParmType(n, 3, classes, &bases);
  EXPECT_EQ(classes, (Names{"Keep"}));
  EXPECT_EQ(bases, (Names{"int"}));
}

TEST(TypeQuery, WithoutAWorkspaceADocumentAsksItself) {
  std::unique_ptr<FakeWorkSpace> none;
  IWorkSpaceQuery* saved = RegisteredWorkSpaceQuery();
  RegisterWorkSpaceQuery(nullptr);
  {
    // The document lives in a scope of its own, so it is gone before the saved workspace is
    // registered again. With nothing registered, its nested queries come back to itself: x leads
    // to y, y gives Y and leads to x, which is guarded.
    Compile c(nullptr);
    Assign(c, "x", "y");
    Assign(c, "y", "x");
    SetClasses(c, "y", {"Y"});
    Names classes;
    c.FindProStructType("x", classes, nullptr);
    EXPECT_EQ(classes, (Names{"Y"}));
  }
  RegisterWorkSpaceQuery(saved);
}

// Generated scripts may pass a value through any number of names; the
// chain is followed to its end without a stack frame per link.
TEST(TypeQuery, AChainOfAThousandLinksAnswersInFull) {
  FakeWorkSpace ws(3);
  const int links = 1000;
  for (int i = 0; i < links; ++i) {
    // The remainder selects both the document and the kind of link, so neighbouring links lie in
    // different documents and each step depends on the fan-out.
    Compile& doc = ws.doc(static_cast<size_t>(i % 3));
    const std::string from = "v" + std::to_string(i), to = "v" + std::to_string(i + 1);
    // alternate the kinds of links: variable, function result, parameter
    switch (i % 3) {
      case 0:
        Assign(doc, from, to);
        break;
      case 1:
        // The query changes tables here: v1 = v2() asks for the result of v2, and it is the return
        // fact of v2, recorded below, that leads on to v3.
        Assign(doc, from, to, true);
        break;
      case 2: {
        Compile::FUNC_CALL_PARM p = Arg(to);
        AddCall(doc, from, {p});
        ProStruct x = Var(from);
        doc.AddProAssignInfo(&x, "unused" + std::to_string(i), "", false, from, 0);
        break;
      }
    }
    // the function form of each name leads on as well
    doc.AddFuncReturnInfo(from, to, false, "", -1);
    // Both forms are needed, since the kind of the link before decides which table is read. C100
    // is found on the variable v100, but v199 = v200() asks for a function, so C200 comes from the
    // return types.
    if (i % 100 == 0) {
      // found whichever way the link is reached
      SetClasses(doc, from, {"C" + std::to_string(i)});
      FuncStruct f = Func(from);
      doc.AddFuncReturnType(&f, {"C" + std::to_string(i)}, false);
    }
  }
  SetClasses(ws.doc(1), "v" + std::to_string(links), {"End"});

  Names bases;
  Names classes = AskPro(ws, "v0", &bases);
  Names expected;
  for (int i = 0; i < links; i += 100) expected.push_back("C" + std::to_string(i));
  expected.push_back("End");
  EXPECT_EQ(classes, expected);
}

TEST(TypeQuery, ADeepChainOfParameterForwardsAnswersInFull) {
  // function p0(a) { p1(a); }  function p1(a) { p2(a); } ...  and p_last(new Deep)
  FakeWorkSpace ws(2);
  // The question starts at p5000 and walks back call by call to p0, where Deep is passed. The name
  // "a" is also asked as a variable along the way and has no facts.
  const int links = 5000;
  for (int i = 0; i < links; ++i) {
    Compile::FUNC_CALL_PARM p = Arg("a");
    p.parmFuncName = "p" + std::to_string(i);
    p.parmIndex = 0;
    AddCall(ws.doc(static_cast<size_t>(i % 2)), "p" + std::to_string(i + 1), {p});
  }
  AddCall(ws.doc(0), "p0", {Arg("", {"Deep"})});
  ws.ClearTypeFindSet();
  Names classes;
  ws.FindFuncParmType("p" + std::to_string(links), 0, classes, nullptr);
  EXPECT_EQ(classes, (Names{"Deep"}));
}

// The rules written as plain recursion over the same tables, with guard
// sets of its own: the loop must give the same lists in the same order.
class RecursiveReference {
 public:
  // The documents are borrowed and must outlive this object. The guards are sized from the member
  // m_docs, since the parameter has been moved from by then; that relies on m_docs being declared
  // before m_guards.
  explicit RecursiveReference(std::vector<Compile*> docs)
      : m_docs(std::move(docs)), m_guards(m_docs.size()) {}

  void Pro(const std::string& name, Names& classes, Names* bases) {
    for (size_t d = 0; d < m_docs.size(); ++d) ProIn(d, name, classes, bases);
  }
  void Func(const std::string& name, Names& classes, Names* bases) {
    for (size_t d = 0; d < m_docs.size(); ++d) FuncIn(d, name, classes, bases);
  }
  void Parm(const std::string& name, int index, Names& classes, Names* bases) {
    for (size_t d = 0; d < m_docs.size(); ++d) ParmIn(d, name, index, classes, bases);
  }

 private:
  // Three sets, because one name may be a variable, a function and part of a parameter key at
  // once. They last as long as the object, so a fresh question needs a new one.
  struct Guards {
    std::set<std::string> pro, func, parm;
  };

  // Keeps the order of first appearance and also removes repeats within the added list itself.
  static void Add(Names& list, const Names& more) {
    for (const std::string& t : more)
      if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
  }

  void Direct(const std::map<std::string, std::vector<Compile::FUNC_RETURN_TYPE>>& table,
              const std::string& name, Names& classes, Names* bases) {
    auto it = table.find(name);
    if (it == table.end()) return;
    for (const auto& g : it->second) {
      if (bases) Add(*bases, g.baseTypes);
      Add(classes, g.classTypes);
    }
  }

  // Order matters: the callers of the parameter come first, then the source name. Each is followed
  // to its end before the next fact is looked at.
  void Deferred(const std::map<std::string, std::vector<Compile::PRO_ASSIGN_INFO>>& table,
                const std::string& name, Names& classes, Names* bases) {
    auto it = table.find(name);
    if (it == table.end()) return;
    for (const auto& info : it->second) {
      if (!info.parmFuncName.empty()) Parm(info.parmFuncName, info.parmIndex, classes, bases);
      if (info.sourceIsFunc)
        Func(info.sourceName, classes, bases);
      else
        Pro(info.sourceName, classes, bases);
    }
  }

  void ProIn(size_t d, const std::string& name, Names& classes, Names* bases) {
    // The name is marked before any fact is read; marking it afterwards would let x = x recurse
    // without end.
    if (!m_guards[d].pro.insert(name).second) return;
    Direct(m_docs[d]->m_proTypes, name, classes, bases);
    Deferred(m_docs[d]->m_proAssignInfos, name, classes, bases);
  }
  void FuncIn(size_t d, const std::string& name, Names& classes, Names* bases) {
    if (!m_guards[d].func.insert(name).second) return;
    Direct(m_docs[d]->m_funcReturnTypes, name, classes, bases);
    Deferred(m_docs[d]->m_funcReturnInfos, name, classes, bases);
  }
  void ParmIn(size_t d, const std::string& name, int index, Names& classes, Names* bases) {
    // The sign is tested first, so a negative index leaves no key behind and the casts to size_t
    // below cannot wrap to a huge position.
    if (index < 0 || !m_guards[d].parm.insert(name + " " + std::to_string(index)).second) return;
    auto it = m_docs[d]->m_funcCallParms.find(name);
    if (it == m_docs[d]->m_funcCallParms.end()) return;
    for (const auto& call : it->second) {
      if (call.args.size() <= static_cast<size_t>(index)) continue;
      const auto& arg = call.args[static_cast<size_t>(index)];
      // The types known at the call come before whatever the argument leads to.
      Add(classes, arg.classTypes);
      if (bases) Add(*bases, arg.baseTypes);
      if (!arg.parmFuncName.empty()) Parm(arg.parmFuncName, arg.parmIndex, classes, bases);
      if (!arg.argName.empty()) {
        if (arg.argIsFunc)
          Func(arg.argName, classes, bases);
        else
          Pro(arg.argName, classes, bases);
      }
    }
  }

  std::vector<Compile*> m_docs;
  std::vector<Guards> m_guards;
};

TEST(TypeQuery, AnswersAsPlainRecursionWouldOnRandomFacts) {
  // A fixed seed makes each run of the same build draw the same facts, so a reported round can be
  // reproduced. pick(n) yields 0 to n-1 and needs a positive n. Six names for up to 33 facts make
  // repeats and cycles frequent.
  std::mt19937 rng(12345);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const char* names[] = {"a", "b", "c", "d", "e", "f"};
  auto name = [&]() { return std::string(names[pick(6)]); };
  for (int round = 0; round < 300; ++round) {
    FakeWorkSpace ws(3);
    std::vector<Compile*> docs{&ws.doc(0), &ws.doc(1), &ws.doc(2)};
    int facts = 4 + pick(30);
    for (int i = 0; i < facts; ++i) {
      Compile& doc = *docs[static_cast<size_t>(pick(3))];
      const std::string type = "T" + std::to_string(pick(12));
      ProStruct x = Var(name());
      FuncStruct f = Func(name());
      switch (pick(7)) {
        case 0:
          doc.AddProAssignType(&x, {type}, pick(3) == 0);
          break;
        case 1:
          doc.AddFuncReturnType(&f, {type}, pick(3) == 0);
          break;
        case 2:
          // The index is -1, 0 or 1, so facts that name a function without a usable position occur
          // too.
          doc.AddProAssignInfo(&x, name(), "", pick(2) == 0, pick(3) == 0 ? name() : "",
                               pick(3) - 1);
          break;
        case 3:
          doc.AddFuncReturnInfo(f.name, name(), pick(2) == 0, pick(3) == 0 ? name() : "",
                                pick(3) - 1);
          break;
        default: {
          // Zero to two arguments, so calls too short for a position are common. A forwarded index
          // may be 2 further down, which no call here can satisfy.
          std::vector<Compile::FUNC_CALL_PARM> args(static_cast<size_t>(pick(3)));
          for (auto& arg : args) {
            if (pick(2)) arg.classTypes.push_back(type);
            if (pick(3) == 0) arg.baseTypes.push_back("int");
            if (pick(2)) arg.argName = name();
            arg.argIsFunc = pick(2) == 0;
            if (pick(3) == 0) {
              arg.parmFuncName = name();
              arg.parmIndex = pick(3);
            }
          }
          AddCall(doc, name(), args);
        }
      }
    }
    for (int kind = 0; kind < 3; ++kind) {
      for (const char* asked : names) {
        for (bool withBases : {true, false}) {
          Names want, wantBases, got, gotBases;
          // A new reference starts with empty guards, matching the clearing of the workspace on
          // the next line. Both sides must start equal or the lists could differ for that reason
          // alone.
          RecursiveReference ref(docs);
          ws.ClearTypeFindSet();
          Names* refBases = withBases ? &wantBases : nullptr;
          Names* ourBases = withBases ? &gotBases : nullptr;
          std::string n = asked;
          if (kind == 0) {
            ref.Pro(n, want, refBases);
            ws.FindProStructType(n, got, ourBases);
          } else if (kind == 1) {
            ref.Func(n, want, refBases);
            ws.FindFuncReturnType(n, got, ourBases);
          } else {
            ref.Parm(n, 1, want, refBases);
            ws.FindFuncParmType(n, 1, got, ourBases);
          }
          ASSERT_EQ(got, want) << "round " << round << " kind " << kind << " name " << asked << "\n"
                               << DumpFacts(*docs[0]) << "--\n"
                               << DumpFacts(*docs[1]) << "--\n"
                               << DumpFacts(*docs[2]);
          ASSERT_EQ(gotBases, wantBases) << "round " << round;
          // The guards are left as recursion leaves them: a second query
          // without emptying them answers the same on both sides.
          Names wantAfter, gotAfter;
          // Draws from the same generator as the facts, so adding or removing a question here
          // changes the facts of every later round.
          std::string other = names[pick(6)];
          ref.Pro(other, wantAfter, nullptr);
          ref.Func(other, wantAfter, nullptr);
          ws.FindProStructType(other, gotAfter, nullptr);
          ws.FindFuncReturnType(other, gotAfter, nullptr);
          ASSERT_EQ(gotAfter, wantAfter) << "round " << round << " then " << other;
        }
      }
    }
  }
}

}  // namespace
