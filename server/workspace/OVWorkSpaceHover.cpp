// Hover: the word under the cursor is resolved through the scopes around
// its line, the document's imports, every document and the built-in
// catalog, in an order that depends on the kind of the word, and the first
// symbol found is shown as a card.
#include <set>

#include "BaseWalk.h"
#include "CursorWord.h"
#include "HoverCard.h"
#include "LineScopeLookups.h"
#include "MemberChain.h"
#include "OVWorkSpace.h"

namespace {

class HoverSearch {
 public:
  HoverSearch(OVWorkSpace& ws, CodeFile& file, int line, Hover& hover)
      : m_ws(ws),
        m_file(file),
        m_compile(file.m_compile),
        m_hover(hover),
        m_scope(m_compile.GetLineScope(line)) {}

  // The resolvers ResolveCursorWord calls, one for each kind of word.
  bool Word(const std::string& word) {
    ScopedVariable v = ScopeLookup::HoverWord(m_ws, m_file, m_scope, word);
    if (v.pro) return Card(*v.pro, OwnerOf(v));
    ClassStruct* builtIn = m_ws.m_normalClass.GetClass(word);
    return builtIn && Card(*builtIn);
  }

  bool Call(const std::string& word) {
    // The class's own methods and those of its script bases, no built-in one.
    if (m_scope.cls &&
        WalkImportBases(m_scope.cls, nullptr, m_file, nullptr, [&](ClassStruct& c, CodeFile*) {
          FuncStruct* method = c.GetNameFunc(word);
          return method && Card(*method);
        }))
      return true;
    if (ModuleStruct* module = m_scope.module) {
      if (FuncStruct* func = module->GetNameFunc(word)) return Card(*func, module->name + "::");
    }
    std::set<CodeFile*> visited;
    CodeFile* where = nullptr;
    if (FuncStruct* func = m_file.GetImportFunc(word, where, visited)) return Card(*func);
    FuncStruct* builtIn = m_ws.m_normalModule.GetGlobeFunc(word);
    return builtIn && Card(*builtIn);
  }

  // Inside a module its own class comes before one of that name outside it.
  bool NewClass(const std::string& word) {
    ClassStruct* cls = m_scope.module ? m_scope.module->GetCls(word) : nullptr;
    if (!cls) cls = FindImportClass(m_file, word, &m_ws.m_normalClass);
    return cls && Card(*cls);
  }

  bool ModuleCall(const std::string& module, const std::string& name) {
    if (ModuleStruct* builtIn = m_ws.m_normalModule.GetModule(module)) {
      if (FuncStruct* func = builtIn->GetNameFunc(name)) return Card(*func, module + "::");
    }
    for (ModuleStruct* m : m_ws.ScriptModules(m_file, module))
      if (FuncStruct* func = m->GetNameFunc(name)) return Card(*func, module + "::");
    return false;
  }

  bool ModuleName(const std::string& word) {
    ModuleStruct* module = m_ws.m_normalModule.GetModule(word);
    if (!module) {
      std::vector<ModuleStruct*> modules = m_ws.ScriptModules(m_file, word);
      if (!modules.empty()) module = modules[0];
    }
    return module && HoverCard::Module(*module, m_hover);
  }

  bool ModuleClass(const std::string& module, const std::string& name) {
    for (ModuleStruct* m : m_ws.ScriptModules(m_file, module))
      if (ClassStruct* cls = m->GetCls(name)) return Card(*cls);
    return false;
  }

  // A module's variable, shown as the module's own variables are.
  bool ModuleMember(const std::string& module, const std::string& name) {
    ModuleStruct* in = nullptr;
    ProStruct* pro = m_ws.ModuleVariable(m_file, module, name, in);
    return pro && Card(*pro, OfModule(*in));
  }

  bool DeclaredModule(const std::string&) {
    return m_scope.module && HoverCard::Module(*m_scope.module, m_hover);
  }

  bool DeclaredClass(const std::string& word) {
    ClassStruct* cls = m_scope.module ? m_scope.module->GetCls(word) : nullptr;
    if (!cls) cls = m_compile.GetClass(word);
    return cls && Card(*cls);
  }

  bool DeclaredFunction(const std::string& word) {
    FuncStruct* func = m_scope.cls ? m_scope.cls->GetNameFunc(word) : nullptr;
    if (!func && m_scope.module) {
      if (m_scope.moduleClass) func = m_scope.moduleClass->GetNameFunc(word);
      if (!func) func = m_scope.module->GetNameFunc(word);
    }
    if (!func) func = m_compile.GetGlobeFunc(word);
    if (!func) func = m_ws.m_normalModule.GetGlobeFunc(word);
    return func && Card(*func);
  }

  bool DeclaredVar(const std::string& word) {
    ScopedVariable v = ScopeLookup::HoverDeclaration(m_ws, m_file, m_scope, word);
    if (!v.pro) return false;
    // A global function's local is shown without its function, so no
    // parameter types are looked for.
    if (v.place == ScopedVariable::kFuncLocal) return Card(*v.pro, Local(nullptr));
    return Card(*v.pro, OwnerOf(v));
  }

  // A member chain: the first member it reaches, shown as a member of the
  // class that declares it.
  bool Member(const MemberReceiver& receiver, const std::vector<std::string>& parts, bool call) {
    return MemberChain(m_ws, m_file, parts, call)
        .Ends(
            m_scope, receiver,
            [&](const std::string& name) {
              return ScopeLookup::HoverChainStart(m_file, m_scope, name);
            },
            [&](const ChainMember& end) {
              return end.method ? Card(*end.method) : Card(*end.pro, OfClass(*end.owner));
            });
  }

 private:
  using Owner = HoverCard::Owner;

  bool Card(ProStruct& pro, const Owner& owner) {
    return HoverCard::Variable(pro, owner, m_ws, m_hover);
  }
  bool Card(FuncStruct& func, const std::string& prefix = "") {
    return HoverCard::Function(func, prefix, m_ws, m_hover);
  }
  bool Card(ClassStruct& cls) { return HoverCard::Class(cls, m_hover); }

  static Owner Local(FuncStruct* func) { return Owner{true, "", "", func}; }
  // A module's class is named with its module, as its methods' cards name it.
  static Owner OfClass(const ClassStruct& cls) {
    return Owner{false, cls.name, cls.moduleName, nullptr};
  }
  static Owner OfModule(ModuleStruct& module) {
    return Owner{false, "", module.name, nullptr, &module};
  }

  // Whose a variable found in the scope of the line is: a local with its
  // function, a property with its class, a module's variable with the
  // module; a global has no owner.
  Owner OwnerOf(const ScopedVariable& v) const {
    switch (v.place) {
      case ScopedVariable::kClassProperty:
      case ScopedVariable::kModuleClassProperty:
        return OfClass(*v.cls);
      case ScopedVariable::kModuleVariable:
        return OfModule(*m_scope.module);
      case ScopedVariable::kGlobal:
        return Owner();
      default:
        return Local(v.func);
    }
  }

  OVWorkSpace& m_ws;
  CodeFile& m_file;
  Compile& m_compile;
  Hover& m_hover;
  const LineScope m_scope;
};

}  // namespace

bool OVWorkSpace::OnTextDocumentHover(TextDocumentPositionParams& params, Hover& hover) {
  CodeFile* file = GetCodeFile(params.uri, true);
  if (!file) return false;
  Position pos = file->CodePointPosition(params.position);
  CursorWord word;
  if (!ReadCursorWord(*file, pos, word)) return false;
  HoverSearch search(*this, *file, pos.line, hover);
  return ResolveCursorWord(word, search);
}
