#pragma once

// The workspace's type queries as the analyzer sees them. A document's type
// query follows a name into every document of the workspace through this
// interface, so that types resolve across files. The workspace implements it
// and registers itself; when no workspace is registered (a lone document, a
// test) a query asks its own document only.

#include <string>
#include <vector>

class IWorkSpaceQuery {
 public:
  // Each runs the document query of the same name on every document, in the
  // order of their absolute paths, appending to the caller's lists each name
  // once, and only names the list does not hold already (callers rely on
  // it). A null `baseTypes` collects no base types. A function name
  // written with its module («M::f») asks for module M's function f alone;
  // a bare name, for every function and method of that name.
  virtual void FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                                 std::vector<std::string>* baseTypes) = 0;
  virtual void FindFuncReturnType(std::string& funcName, std::vector<std::string>& classTypes,
                                  std::vector<std::string>* baseTypes) = 0;
  virtual void FindFuncParmType(const std::string& funcName, int index,
                                std::vector<std::string>& classTypes,
                                std::vector<std::string>* baseTypes) = 0;
  // Empties the names-already-asked sets of every document.
  virtual void ClearTypeFindSet() = 0;

 protected:
  ~IWorkSpaceQuery() = default;
};

// Registers the workspace that answers the queries; null withdraws it.
void RegisterWorkSpaceQuery(IWorkSpaceQuery* workspace);
// The registered workspace, or null.
IWorkSpaceQuery* RegisteredWorkSpaceQuery();
// The registered workspace, or `fallback` when none is registered.
IWorkSpaceQuery& WorkSpaceQueryOr(IWorkSpaceQuery& fallback);

// The fallback for one document: every query goes back to that document
// (whose guard sets end the recursion), and clearing empties its three sets.
// `Document` is the analyzer's document type (Compile), taken as a template
// argument so that this seam does not depend on it.
template <class Document>
class SingleDocumentQuery final : public IWorkSpaceQuery {
 public:
  explicit SingleDocumentQuery(Document* document) : m_document(document) {}

  void FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                         std::vector<std::string>* baseTypes) override {
    m_document->FindProStructType(name, classTypes, baseTypes);
  }
  void FindFuncReturnType(std::string& funcName, std::vector<std::string>& classTypes,
                          std::vector<std::string>* baseTypes) override {
    m_document->FindFuncReturnType(funcName, classTypes, baseTypes);
  }
  void FindFuncParmType(const std::string& funcName, int index,
                        std::vector<std::string>& classTypes,
                        std::vector<std::string>* baseTypes) override {
    m_document->FindFuncParmType(funcName, index, classTypes, baseTypes);
  }
  void ClearTypeFindSet() override { m_document->ClearFindSets(); }

 private:
  Document* m_document;
};
