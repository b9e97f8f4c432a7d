// The seams between analyzer and server: the workspace's type queries with
// their single-document fallback, and the document's import queries.

#include <gtest/gtest.h>

#include <set>

#include "CodeFileQuery.h"
#include "WorkSpaceQuery.h"

namespace {

// A stand-in for the analyzer's document: answers from fixed lists, and
// asks again through the workspace, as the real queries do, while its
// guard sets stop the recursion.
struct FakeDocument {
  // Names already asked about, one set per kind of query. A name stays in its set until
  // ClearFindSets, so asking again adds no further result.
  std::set<std::string> m_findProSet, m_findFuncSet, m_findParmSet;
  void ClearFindSets() {
    m_findProSet.clear();
    m_findFuncSet.clear();
    m_findParmSet.clear();
  }
  // Not owned. It must be set before FindProStructType runs, which dereferences it for any name
  // not yet in the guard set.
  IWorkSpaceQuery* self = nullptr;
  int asked = 0;

  void FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                         std::vector<std::string>* baseTypes) {
    // Counted before the guard, so a repeated ask that the guard turns away still shows in the
    // total.
    ++asked;
    if (!m_findProSet.insert(name).second) return;
    classTypes.push_back("P:" + name);
    if (baseTypes) baseTypes->push_back("int");
    std::string again = name;
    // With no workspace registered this comes straight back into this method through the fallback.
    // The name has to be in the guard set by now, or the recursion would not end.
    WorkSpaceQueryOr(*self).FindProStructType(again, classTypes, baseTypes);
  }
  void FindFuncReturnType(std::string& name, std::vector<std::string>& classTypes,
                          std::vector<std::string>*) {
    if (m_findFuncSet.insert(name).second) classTypes.push_back("F:" + name);
  }
  void FindFuncParmType(const std::string& name, int index, std::vector<std::string>& classTypes,
                        std::vector<std::string>*) {
    // The key joins name and index, as in "add 1", so two parameters of one function are guarded
    // separately.
    if (m_findParmSet.insert(name + " " + std::to_string(index)).second)
      classTypes.push_back("A:" + name);
  }
};

// Logs each call in order and leaves the result vectors untouched.
struct RecordingWorkSpace final : IWorkSpaceQuery {
  std::vector<std::string> calls;
  void FindProStructType(std::string& name, std::vector<std::string>&,
                         std::vector<std::string>*) override {
    calls.push_back("pro " + name);
  }
  void FindFuncReturnType(std::string& name, std::vector<std::string>&,
                          std::vector<std::string>*) override {
    calls.push_back("func " + name);
  }
  void FindFuncParmType(const std::string& name, int index, std::vector<std::string>&,
                        std::vector<std::string>*) override {
    calls.push_back("parm " + name + " " + std::to_string(index));
  }
  void ClearTypeFindSet() override { calls.push_back("clear"); }
};

// Withdraws whatever workspace is registered for the length of a test.
class NoWorkSpace {
 public:
  // The initializer reads the old registration before the body replaces it with null. The
  // destructor puts it back even when a failed ASSERT leaves the test early.
  NoWorkSpace() : m_saved(RegisteredWorkSpaceQuery()) { RegisterWorkSpaceQuery(nullptr); }
  ~NoWorkSpace() { RegisterWorkSpaceQuery(m_saved); }

 private:
  IWorkSpaceQuery* m_saved;
};

TEST(WorkSpaceSeam, WithoutWorkspaceAQueryAsksItsOwnDocumentOnce) {
  NoWorkSpace none;
  ASSERT_EQ(RegisteredWorkSpaceQuery(), nullptr);
  FakeDocument doc;
  SingleDocumentQuery<FakeDocument> fallback(&doc);
  // The document and its fallback point at each other, so this link can only be made once both
  // exist.
  doc.self = &fallback;

  std::vector<std::string> classes, bases;
  std::string x = "x";
  WorkSpaceQueryOr(fallback).FindProStructType(x, classes, &bases);
  EXPECT_EQ(classes, (std::vector<std::string>{"P:x"}));
  EXPECT_EQ(bases, (std::vector<std::string>{"int"}));
  // The first ask inserts "x", adds "P:x" and asks again; the second finds "x" in the set and
  // returns, leaving one result from two asks.
  EXPECT_EQ(doc.asked, 2);  // the second ask met the guard

  std::string f = "f";
  fallback.FindFuncReturnType(f, classes, nullptr);
  fallback.FindFuncParmType("add", 1, classes, nullptr);
  // Results are appended to what the vector already holds, so "P:x" from the earlier query is
  // still in front.
  EXPECT_EQ(classes, (std::vector<std::string>{"P:x", "F:f", "A:add"}));
  EXPECT_EQ(doc.m_findParmSet.count("add 1"), 1u);

  fallback.ClearTypeFindSet();
  EXPECT_TRUE(doc.m_findProSet.empty() && doc.m_findFuncSet.empty() && doc.m_findParmSet.empty());
}

TEST(WorkSpaceSeam, ARegisteredWorkspaceAnswersInsteadOfTheFallback) {
  NoWorkSpace none;
  FakeDocument doc;
  SingleDocumentQuery<FakeDocument> fallback(&doc);
  RecordingWorkSpace workspace;
  RegisterWorkSpaceQuery(&workspace);
  EXPECT_EQ(RegisteredWorkSpaceQuery(), &workspace);

  std::vector<std::string> classes;
  std::string name = "x";
  // Chosen while the workspace is registered, so the four calls below all reach it.
  IWorkSpaceQuery& q = WorkSpaceQueryOr(fallback);
  q.ClearTypeFindSet();
  q.FindProStructType(name, classes, nullptr);
  q.FindFuncReturnType(name, classes, nullptr);
  q.FindFuncParmType("add", 2, classes, nullptr);
  // The workspace is a local object, so its pointer is withdrawn before it goes out of scope.
  RegisterWorkSpaceQuery(nullptr);

  EXPECT_EQ(workspace.calls, (std::vector<std::string>{"clear", "pro x", "func x", "parm add 2"}));
  EXPECT_EQ(doc.asked, 0);
  EXPECT_EQ(&WorkSpaceQueryOr(fallback), &fallback);
}

struct FakeImports final : ICodeFileQuery {
  // Any value but 0 would do, since 0 is the answer without an implementation.
  int GetAddImportLine(CodeFile*) override { return 4; }
  bool FindImport(CodeFile*, std::string name) override { return name == "lib/x"; }
};

TEST(CodeFileSeam, WithoutImplementationOrDocumentNothingIsImported) {
  // A non-null pointer to no real document, made from the variable's own address. It must not be
  // dereferenced; FakeImports ignores it.
  CodeFile* someDocument = reinterpret_cast<CodeFile*>(&someDocument);
  RegisterCodeFileQuery(nullptr);
  EXPECT_EQ(CodeFileQuery().GetAddImportLine(someDocument), 0);
  EXPECT_FALSE(CodeFileQuery().FindImport(someDocument, "lib/x"));

  FakeImports imports;
  RegisterCodeFileQuery(&imports);
  EXPECT_EQ(CodeFileQuery().GetAddImportLine(someDocument), 4);
  EXPECT_TRUE(CodeFileQuery().FindImport(someDocument, "lib/x"));
  EXPECT_FALSE(CodeFileQuery().FindImport(someDocument, "lib/X"));
  // FakeImports would return 4 here, so the 0 shows that a null document is answered before the
  // implementation is reached.
  EXPECT_EQ(CodeFileQuery().GetAddImportLine(nullptr), 0);
  EXPECT_FALSE(CodeFileQuery().FindImport(nullptr, "lib/x"));
  RegisterCodeFileQuery(nullptr);
  EXPECT_EQ(CodeFileQuery().GetAddImportLine(someDocument), 0);
}

}  // namespace
