// Go to definition: where the name under the cursor is declared, in the
// document, its imports or any document of the workspace; on an import line,
// the imported document.  The built-in catalog has no place to go to.  A
// member chain is followed as hover follows it (MemberChain.h).
#include <optional>
#include <set>

#include "BaseWalk.h"
#include "CursorWord.h"
#include "LineScopeLookups.h"
#include "MemberChain.h"
#include "OVWorkSpace.h"

namespace {

class DefinitionSearch {
 public:
  DefinitionSearch(OVWorkSpace& ws, CodeFile& file, const std::string& uri, int line,
                   std::vector<Location>& locations)
      : m_ws(ws),
        m_file(file),
        m_compile(file.m_compile),
        m_uri(uri),
        m_locations(locations),
        m_scope(m_compile.GetLineScope(line)) {}

  // The document loaded for an import statement on the cursor's line.
  bool ImportLine() {
    for (const ImportStruct& imp : m_compile.m_imports) {
      if (imp.line != m_scope.line) continue;
      std::set<CodeFile*> visited;
      if (CodeFile* target = m_file.GetImportCodeFile(imp.name, visited)) {
        m_locations.push_back(Location{target->m_uri, Range()});
        return true;
      }
    }
    return false;
  }

  // The resolvers ResolveCursorWord calls, one for each kind of word; a
  // declaration itself has no place to go to.
  bool Word(const std::string& word) {
    ScopedVariable v = ScopeLookup::DefinitionWord(m_ws, m_file, m_scope, word);
    if (!v.pro) return false;
    // A module's variable is in the module's document, which may be none.
    if (v.place == ScopedVariable::kModuleVariable)
      return m_scope.module->file && Add(m_scope.module->file, *v.pro);
    return Add(v.file, *v.pro);
  }

  bool Call(const std::string& word) {
    if (m_scope.cls &&
        WalkImportBases(m_scope.cls, nullptr, m_file, nullptr, [&](ClassStruct& c, CodeFile* file) {
          FuncStruct* method = c.GetNameFunc(word);
          return method && Add(file, *method);
        }))
      return true;
    // Inside a module its own function, before one of that name outside it.
    if (FuncStruct* own = m_scope.module ? m_scope.module->GetNameFunc(word) : nullptr)
      return Add(nullptr, *own);
    std::set<CodeFile*> visited;
    CodeFile* where = nullptr;
    FuncStruct* func = m_file.GetImportFunc(word, where, visited);
    return func && Add(where, *func);
  }

  bool NewClass(const std::string& word) {
    // Inside a module its own class, before one of that name outside it.
    if (ClassStruct* own = m_scope.module ? m_scope.module->GetCls(word) : nullptr)
      return Add(nullptr, *own);
    std::set<CodeFile*> visited;
    CodeFile* where = nullptr;
    ClassStruct* cls = m_file.GetImportClass(word, where, visited);
    if (!cls) cls = m_ws.GetImportClass(word, where, visited);
    return cls && where && !where->m_uri.empty() && Add(where, *cls);
  }

  bool ModuleName(const std::string& module) {
    return InModule(module, [](ModuleStruct&) { return Declared(); });
  }
  bool ModuleMember(const std::string& module, const std::string& member) {
    return InModule(module, [&](ModuleStruct& m) -> Declared {
      if (ProStruct* pro = m.GetProperty(member)) return Add(m.file, *pro);
      return std::nullopt;
    });
  }
  bool ModuleCall(const std::string& module, const std::string& member) {
    return InModule(module, [&](ModuleStruct& m) -> Declared {
      if (FuncStruct* func = m.GetNameFunc(member)) return Add(m.file, *func);
      return std::nullopt;
    });
  }
  bool ModuleClass(const std::string& module, const std::string& member) {
    return InModule(module, [&](ModuleStruct& m) -> Declared {
      if (ClassStruct* cls = m.GetCls(member)) return Add(m.file, *cls);
      return std::nullopt;
    });
  }
  bool DeclaredClass(const std::string&) { return false; }
  bool DeclaredModule(const std::string&) { return false; }
  bool DeclaredFunction(const std::string&) { return false; }
  bool DeclaredVar(const std::string&) { return false; }

  // A member chain: the place of each member it reaches, once each; a
  // built-in member has none.
  bool Member(const MemberReceiver& receiver, const std::vector<std::string>& parts, bool call) {
    std::set<const void*> added;
    const size_t before = m_locations.size();
    MemberChain(m_ws, m_file, parts, call)
        .Ends(
            m_scope, receiver,
            [&](const std::string& name) {
              return ScopeLookup::DefinitionChainStart(m_file, m_scope, name);
            },
            [&](const ChainMember& end) {
              const void* member = end.method ? static_cast<const void*>(end.method) : end.pro;
              if (end.owner->nameStartCol >= 0 && added.insert(member).second) {
                if (end.method)
                  Add(end.file, *end.method);
                else
                  Add(end.file, *end.pro);
              }
              return false;  // on to the next class of the first part
            });
    return m_locations.size() > before;
  }

 private:
  // A place in `file` (null: the requested document, under the request's
  // own URI) given in the analyzer's byte columns; sent in the client's
  // columns of that document's line.
  bool Add(CodeFile* file, int line, int startCol, int endCol) {
    CodeFile* in = file ? file : &m_file;
    m_locations.push_back(Location{file ? file->m_uri : m_uri,
                                   in->m_lineTable.ByteRangeToUtf16(line, startCol, endCol)});
    return true;
  }
  bool Add(CodeFile* file, const ProStruct& pro) {
    int line = m_scope.line, start = 0, end = 0;
    return pro.GetMinLine(line, start, end) && Add(file, line, start, end);
  }
  bool Add(CodeFile* file, const FuncStruct& func) {
    return Add(file, func.startLine, func.nameStartCol, func.nameEndCol);
  }
  bool Add(CodeFile* file, const ClassStruct& cls) {
    return Add(file, cls.startLine, cls.nameStartCol, cls.nameEndCol);
  }
  bool Add(const ModuleStruct& module) {
    return module.file &&
           Add(module.file, module.startLine, module.nameStartCol, module.nameEndCol);
  }

  // What a module's declaration gives for a member: nothing when it does
  // not declare it, else whether its place was added.
  using Declared = std::optional<bool>;

  // The declarations of a module: those of the document and its imports,
  // else those of every document.  The first one that declares the member
  // (`declared(m)`) is the answer, else the first declaration's name.
  template <class Declares>
  bool InModule(const std::string& module, Declares declared) {
    std::vector<ModuleStruct*> modules = m_ws.ScriptModules(m_file, module);
    if (modules.empty()) return false;
    for (ModuleStruct* m : modules)
      if (m->file)
        if (const Declared added = declared(*m)) return *added;
    return Add(*modules[0]);
  }

  OVWorkSpace& m_ws;
  CodeFile& m_file;
  Compile& m_compile;
  const std::string& m_uri;
  std::vector<Location>& m_locations;
  const LineScope m_scope;
};

}  // namespace

bool OVWorkSpace::OnTextDocumentDefinition(TextDocumentPositionParams& params,
                                           std::vector<Location>& locations) {
  CodeFile* file = GetCodeFile(params.uri, true);
  if (!file) return false;
  DefinitionSearch search(*this, *file, params.uri, params.position.line, locations);
  if (search.ImportLine()) return true;
  Position pos = file->CodePointPosition(params.position);
  CursorWord word;
  if (!ReadCursorWord(*file, pos, word)) return false;
  return ResolveCursorWord(word, search);
}
