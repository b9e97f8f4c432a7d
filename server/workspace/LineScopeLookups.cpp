// The variable a name denotes at a line, in the order each feature asks the
// places of the line's scope.  Side by side (numbers: the order of asking;
// "-": not asked):
//
//                              hover  hover   hover   defin. defin.  compl.
//                              word   decl.   chain   word   chain   members
//   method's local               1      4       1      2*     2       1
//   class's property             2+     5       2+     3+     3+      2
//   module class's local         -      1       3      -      -       3
//   module class's property      -      2       4      -      -       4
//   module function's local      -      -       -      -      -       5
//   module's variable            3      3       5      4      4       6
//   global function's local      4'     6       6      1      1       7
//   globals                      5a     7a      7b     5c     5d      8c
//
//   +  then the properties of the class's bases, through the import graph
//   *  a declared local; one the method only assigns comes after the class
//      and its bases, as the last resort of the class
//   '  not when the function belongs to a module
//   a  the first document, in path order, that declares it
//   b  the document's own, then the first of its imports
//   c  the document and its imports, then any document
//   d  the document's own only
//
// The chain columns are asked for the first part of a member chain; a chain
// after "this." asks none of them, as it starts at the class of the line
// (MemberChain.h).
//
// They differ because the features answer different questions.  Hover says
// what a name means where the cursor stands, the innermost scope first, and
// on a declaration's name the module's records before the document's class
// of the line.  Definition wants a place to jump to: a local that the method
// only assigns stands for the property it sets, and a global is sought where
// the document can see it before anywhere else.  Completion wants the
// function of a local as well, to infer a parameter's classes.  Where the
// orders disagree each feature keeps its own answer, so a change to one
// order leaves the others as they are.
#include "LineScopeLookups.h"

#include <set>

#include "BaseWalk.h"
#include "OVWorkSpace.h"

namespace {

using Place = ScopedVariable::Place;

// The places of the scope of one line, each asked for one name.  Each
// returns whether it holds the name and, when it does, records it in
// `found`; one that does not leaves `found` as it was.
class ScopeSearch {
 public:
  ScopeSearch(CodeFile& file, const LineScope& scope, const std::string& name)
      : m_file(file), m_scope(scope), m_name(name) {}

  ScopedVariable found;

  bool MethodLocal() { return Local(ScopedVariable::kMethodLocal, m_scope.method); }
  bool ModuleClassLocal() { return Local(ScopedVariable::kModuleClassLocal, m_scope.moduleMethod); }
  bool ModuleFuncLocal() { return Local(ScopedVariable::kModuleFuncLocal, m_scope.moduleFunc); }
  bool FuncLocal() { return Local(ScopedVariable::kFuncLocal, m_scope.func); }
  // The locals of a module's own function are left out.
  bool ScriptFuncLocal() { return m_scope.func && m_scope.func->moduleName.empty() && FuncLocal(); }

  bool ClassProperty() { return Property(ScopedVariable::kClassProperty, m_scope.cls); }
  bool ModuleClassProperty() {
    return Property(ScopedVariable::kModuleClassProperty, m_scope.moduleClass);
  }
  // The property of the class of the line, else of its bases, each base
  // found through the import graph of the document.
  bool ClassOrBaseProperty() {
    return WalkImportBases(
        m_scope.cls, nullptr, m_file, nullptr, [&](ClassStruct& c, CodeFile* file) {
          ProStruct* pro = c.GetProperty(m_name);
          return pro &&
                 Take(ScopedVariable{ScopedVariable::kClassProperty, pro, nullptr, &c, file});
        });
  }

  bool ModuleVariable() {
    ProStruct* pro = m_scope.module ? m_scope.module->GetProperty(m_name) : nullptr;
    return pro && Take(ScopedVariable{ScopedVariable::kModuleVariable, pro});
  }

  // The requested document's own global.
  bool DocumentGlobal() {
    ProStruct* pro = m_file.m_compile.GetGlobeProperty(m_name);
    return pro && Take(ScopedVariable{ScopedVariable::kGlobal, pro});
  }
  // The first global in the document and its imports, skipping the
  // documents already in `visited`.
  bool ImportGlobal(std::set<CodeFile*>& visited) {
    CodeFile* where = nullptr;
    ProStruct* pro = m_file.GetImportGlobePro(m_name, where, visited);
    return pro && Take(ScopedVariable{ScopedVariable::kGlobal, pro, nullptr, nullptr, where});
  }
  // The first global in any document and its imports, in path order.
  bool WorkspaceGlobal(OVWorkSpace& ws, std::set<CodeFile*>& visited) {
    CodeFile* where = nullptr;
    ProStruct* pro = ws.GetImportGlobePro(m_name, where, visited);
    return pro && Take(ScopedVariable{ScopedVariable::kGlobal, pro, nullptr, nullptr, where});
  }
  // The global of the first document, in path order, that declares it
  // (imports not followed).
  bool AnyDocumentGlobal(OVWorkSpace& ws) {
    for (auto& entry : ws.m_files)
      if (ProStruct* pro = entry.second->m_compile.GetGlobeProperty(m_name))
        return Take(ScopedVariable{ScopedVariable::kGlobal, pro, nullptr, nullptr, entry.second});
    return false;
  }

 private:
  bool Take(const ScopedVariable& v) {
    found = v;
    return true;
  }
  bool Local(Place place, FuncStruct* func) {
    ProStruct* pro = func ? func->GetProperty(m_name) : nullptr;
    return pro && Take(ScopedVariable{place, pro, func});
  }
  bool Property(Place place, ClassStruct* cls) {
    ProStruct* pro = cls ? cls->GetProperty(m_name) : nullptr;
    return pro && Take(ScopedVariable{place, pro, nullptr, cls});
  }

  CodeFile& m_file;
  const LineScope& m_scope;
  const std::string& m_name;
};

}  // namespace

namespace ScopeLookup {

ScopedVariable HoverWord(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                         const std::string& name) {
  ScopeSearch s(file, scope, name);
  (void)(s.MethodLocal() || s.ClassOrBaseProperty() || s.ModuleVariable() || s.ScriptFuncLocal() ||
         s.AnyDocumentGlobal(ws));
  return s.found;
}

ScopedVariable HoverDeclaration(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                                const std::string& name) {
  ScopeSearch s(file, scope, name);
  (void)(s.ModuleClassLocal() || s.ModuleClassProperty() || s.ModuleVariable() || s.MethodLocal() ||
         s.ClassProperty() || s.FuncLocal() || s.AnyDocumentGlobal(ws));
  return s.found;
}

ScopedVariable HoverChainStart(CodeFile& file, const LineScope& scope, const std::string& name) {
  ScopeSearch s(file, scope, name);
  std::set<CodeFile*> visited;
  (void)(s.MethodLocal() || s.ClassOrBaseProperty() || s.ModuleClassLocal() ||
         s.ModuleClassProperty() || s.ModuleVariable() || s.FuncLocal() || s.DocumentGlobal() ||
         s.ImportGlobal(visited));
  return s.found;
}

ScopedVariable DefinitionWord(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                              const std::string& name) {
  ScopeSearch s(file, scope, name);
  if (s.FuncLocal()) return s.found;
  // A name the method only assigns stands for the property it sets, when
  // the class or a base has one; else for itself.
  if (s.MethodLocal() && s.found.pro->isDeclared) return s.found;
  if (s.ClassOrBaseProperty() || s.found.pro) return s.found;
  std::set<CodeFile*> visited;
  (void)(s.ModuleVariable() || s.ImportGlobal(visited) || s.WorkspaceGlobal(ws, visited));
  return s.found;
}

ScopedVariable DefinitionChainStart(CodeFile& file, const LineScope& scope,
                                    const std::string& name) {
  ScopeSearch s(file, scope, name);
  (void)(s.FuncLocal() || s.MethodLocal() || s.ClassOrBaseProperty() || s.ModuleVariable() ||
         s.DocumentGlobal());
  return s.found;
}

ScopedVariable CompletionDeclaration(OVWorkSpace& ws, CodeFile& file, const LineScope& scope,
                                     const std::string& name) {
  ScopeSearch s(file, scope, name);
  std::set<CodeFile*> visited;
  (void)(s.MethodLocal() || s.ClassProperty() || s.ModuleClassLocal() || s.ModuleClassProperty() ||
         s.ModuleFuncLocal() || s.ModuleVariable() || s.FuncLocal() || s.ImportGlobal(visited) ||
         s.WorkspaceGlobal(ws, visited));
  return s.found;
}

}  // namespace ScopeLookup
