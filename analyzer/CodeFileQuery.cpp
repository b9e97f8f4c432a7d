/*
 * Answers import questions through one global pointer: while it is null callers get a fixed "no
 * imports" object, otherwise a wrapper that forwards to it.
 */
#include "CodeFileQuery.h"

#include <utility>

namespace {

// Not owned: the object must outlive its registration.
ICodeFileQuery* g_registeredCodeFileQuery = nullptr;

// A document without import statements.
class NoImports final : public ICodeFileQuery {
 public:
  int GetAddImportLine(CodeFile*) override { return 0; }
  bool FindImport(CodeFile*, std::string) override { return false; }
};

// Shields the registered implementation from null documents.
class NullSafe final : public ICodeFileQuery {
 public:
  int GetAddImportLine(CodeFile* file) override {
    return file ? g_registeredCodeFileQuery->GetAddImportLine(file) : 0;
  }
  bool FindImport(CodeFile* file, std::string name) override {
    return file ? g_registeredCodeFileQuery->FindImport(file, std::move(name)) : false;
  }
};

}  // namespace

void RegisterCodeFileQuery(ICodeFileQuery* query) { g_registeredCodeFileQuery = query; }

ICodeFileQuery& CodeFileQuery() {
  static NoImports noImports;
  static NullSafe nullSafe;
  // NullSafe reads the pointer again at each question, so a reference obtained here must not be
  // used once null is registered.
  if (!g_registeredCodeFileQuery) return noImports;
  return nullSafe;
}
