// Completion: what kind of list the text left of the cursor asks for, and
// the lists themselves, from the symbol tables of the documents as last
// parsed and from the built-in catalog.  Nothing here parses.
#include <set>
#include <string_view>
#include <unordered_map>

#include "BaseWalk.h"
#include "CompletionItems.h"
#include "LineScopeLookups.h"
#include "MemberChain.h"
#include "MemberReceiver.h"
#include "OVWorkSpace.h"
#include "PositionEncoding.h"
#include "QualifiedName.h"

namespace {

// The protocol's completion trigger kinds.
const int kInvoked = 1;
const int kTriggerCharacter = 2;
const int kIncompleteRetrigger = 3;

// The words after which a short window lists classes or library paths.
const std::string kNewWord = "new ";
const std::string kImportWord = "import ";

// A typed word longer than this many bytes is not completed.
const size_t kMaxTypedWord = 5;

using Items = std::vector<CompletionItem>;

bool BeginsWith(const std::string& text, const std::string& word) {
  return text.compare(0, word.size(), word) == 0;
}

// The locals of the class's method of the line, then the class's members,
// private and protected ones included, under the typed word.
void AddClassScope(ClassStruct* cls, FuncStruct* method, std::string& prefix, Items& items) {
  if (method) method->AddProToCompletion(items, prefix);
  cls->AddToCompletion(items, &prefix, false);
}

// The "new " window with one to three typed characters on `line`: the
// creatable built-in classes, then the script classes of the document and
// its imports, each as it is written on that line.
void AddClassList(OVWorkSpace& ws, CodeFile* file, int line, const std::string& typed,
                  Items& items) {
  for (ClassStruct* cls : ws.m_normalClass.GetClassVecByName(typed))
    cls->AddNewCompletion(items, file, true);
  const ModuleStruct* module = file->m_compile.GetLineModule(line);
  std::set<CodeFile*> visited;
  file->AddClassCompletionByStr(typed, module ? module->name : std::string(), items, visited);
}

// The client's range of the `count` characters left of the cursor (a
// code-point index into its line).
Range RangeBefore(CodeFile* file, const Position& cursor, int count) {
  Range range;
  range.start.line = range.end.line = cursor.line;
  range.start.character = file->m_lineTable.IndexToUtf16(cursor.line, cursor.character - count);
  range.end.character = file->m_lineTable.IndexToUtf16(cursor.line, cursor.character);
  return range;
}

// «new Ab|» (one to three characters typed) lists classes, «import li|»
// (one to five) library paths, each replacing the path typed so far; the
// windows are compared exactly.  False when no window applies.
bool KeywordCompletion(OVWorkSpace& ws, CodeFile* file, Position& position, Items& items) {
  for (int n = 5; n <= 12; ++n) {
    std::string window = file->GetString(position, n);
    if (window.empty()) break;  // fewer than n characters before the cursor
    if (n <= 7 && BeginsWith(window, kNewWord)) {
      AddClassList(ws, file, position.line, window.substr(kNewWord.size()), items);
      return true;
    }
    if (n >= 8 && BeginsWith(window, kImportWord)) {
      const int typed = n - (int)kImportWord.size();
      ws.m_importDir.AddImportToCompletion(window.substr(kImportWord.size()),
                                           RangeBefore(file, position, typed), items);
      return true;
    }
  }
  return false;
}

// The names in scope that begin with the typed word, innermost first.
bool NamesInScope(OVWorkSpace& ws, CodeFile* file, Position& position, Items& items) {
  std::string prefix = file->GetFrontString(position);
  if (prefix.empty() || prefix.size() > kMaxTypedWord) return false;
  const LineScope scope = file->m_compile.GetLineScope(position.line);
  if (scope.cls) AddClassScope(scope.cls, scope.method, prefix, items);
  if (scope.module) {
    if (scope.moduleClass)
      AddClassScope(scope.moduleClass, scope.moduleMethod, prefix, items);
    else if (scope.moduleFunc)
      scope.moduleFunc->AddProToCompletion(items, prefix);
    scope.module->AddToCompletion(items, &prefix);
  }
  if (scope.func) scope.func->AddProToCompletion(items, prefix);
  file->AddCompletionByStr(prefix, items);
  // Only the document's direct imports.
  for (const std::string& path : file->m_importPaths)
    if (CodeFile* imported = ws.GetCodeFile(path, false))
      imported->AddCompletionByStr(prefix, items);
  return !items.empty();
}

// The visit of a walk of a class and its bases (BaseWalk.h) that appends
// the members of each, with `publicOnly`, and walks on to the last base.
auto AppendMembers(bool publicOnly, Items& items) {
  return [publicOnly, &items](ClassStruct& cls, CodeFile*) {
    cls.AddToCompletion(items, nullptr, publicOnly);
    return false;
  };
}

// The script class OVWorkSpace::GetImportClass finds for each name, for a
// list that looks up the classes a variable may hold: one walk of the
// workspace in its search order, keeping the first class of each name,
// instead of a walk for each class named (there may be thousands of them).
// Valid while the documents stay as they are, which they do for a request.
class ClassIndex {
 public:
  explicit ClassIndex(OVWorkSpace& ws) {
    size_t classes = 0;
    for (auto& entry : ws.m_files) classes += entry.second->m_compile.m_classes.size();
    m_first.reserve(classes);
    std::set<CodeFile*> visited;
    for (auto& entry : ws.m_files) entry.second->CollectImportClasses(m_first, visited);
  }
  ClassStruct* Find(const std::string& name) const {
    auto it = m_first.find(name);
    return it == m_first.end() ? nullptr : it->second;
  }

 private:
  // Keyed by the documents' own keys, which the request leaves as they are.
  std::unordered_map<std::string_view, ClassStruct*> m_first;
};

// The members of the class named `name`: of the first script class of that
// name in path order (with its bases), then of the built-in class of that
// name.  False when neither exists.
bool AddClassMembers(OVWorkSpace& ws, const ClassIndex& index, const std::string& name,
                     bool publicOnly, Items& items) {
  ClassStruct* script = index.Find(name);
  WalkBases(
      script, nullptr, [&index](const std::string& base, CodeFile*&) { return index.Find(base); },
      AppendMembers(publicOnly, items));
  ClassStruct* builtIn = ws.m_normalClass.GetClass(name);
  if (builtIn) builtIn->AddToCompletion(items, nullptr, publicOnly);
  return script || builtIn;
}

// «this.|»: every member of the class of the line and of its bases.
bool ThisMembers(CodeFile* file, ClassStruct* cls, Items& items) {
  if (!cls) return false;
  WalkImportBases(cls, nullptr, *file, nullptr, AppendMembers(false, items));
  return true;
}

// «a.b.|», «f(x).b.|», «this.b.|»: the members of each class that hover and
// go to definition would look the member after the "." up in, following the
// chain as they follow it.  Inside a class itself its private members are
// offered too.
bool ChainMembers(OVWorkSpace& ws, CodeFile* file, const LineScope& scope,
                  const MemberReceiver& receiver, Items& items) {
  std::vector<std::string> parts;
  if (!ReceiverChain(receiver, std::string(), parts)) return false;
  // The class of the line as the chain names it, a module's with its module.
  ClassStruct* current = scope.moduleClass ? scope.moduleClass : scope.cls;
  const std::string own = current ? JoinQualified(current->moduleName, current->name) : "";
  bool found = false;
  const ClassIndex index(ws);
  MemberChain(ws, *file, parts, false)
      .Owners(
          scope, receiver,
          [&](const std::string& name) {
            return ScopeLookup::CompletionDeclaration(ws, *file, scope, name);
          },
          [&](const std::string& cls, ClassStruct*, CodeFile*) {
            found |= AddClassMembers(ws, index, cls, !(current && cls == own), items);
            return false;
          });
  return found;
}

// What stands before the "." is read as hover and go to definition read it
// for the member after it.
bool MemberCompletion(OVWorkSpace& ws, CodeFile* file, Position& position, Items& items) {
  const MemberReceiver receiver = ReadMemberReceiver(*file, position);
  const LineScope scope = file->m_compile.GetLineScope(position.line);
  switch (receiver.kind) {
    case MemberReceiver::kThis:
      return ThisMembers(file, scope.cls, items);
    case MemberReceiver::kCallResult:
    case MemberReceiver::kVariable:
      return ChainMembers(ws, file, scope, receiver, items);
    default:
      return false;
  }
}

// «M::|»: the members of module M, the script declarations before the
// built-in module; «::|» alone: the globals of the document and its imports.
bool ModuleCompletion(OVWorkSpace& ws, CodeFile* file, Position& position, Items& items) {
  std::string name = file->GetModuleName(position);
  if (name.empty()) {
    std::set<CodeFile*> visited;
    file->AddGlobeCompletion(items, visited);
    return !items.empty();
  }
  const std::vector<ModuleStruct*> modules = ws.ScriptModules(*file, name);
  for (ModuleStruct* module : modules) module->AddToCompletion(items, file);
  ModuleStruct* builtIn = ws.m_normalModule.GetModule(name);
  if (builtIn) builtIn->AddToCompletion(items, file);
  return !modules.empty() || builtIn;
}

// The trigger character right left of the cursor: '.' after ".", ':' after
// "::", else 0.
char TriggerBefore(CodeFile* file, Position& position) {
  if (file->GetString(position, 1) == ".") return '.';
  if (file->GetString(position, 2) == "::") return ':';
  return 0;
}

// The list the trigger character `trigger` (TriggerBefore's) asks for:
// members after ".", module members after "::"; false for none.
bool TriggeredCompletion(OVWorkSpace& ws, CodeFile* file, Position& position, char trigger,
                         Items& items) {
  switch (trigger) {
    case '.':
      return MemberCompletion(ws, file, position, items);
    case ':':
      return ModuleCompletion(ws, file, position, items);
    default:
      return false;
  }
}

// Asked for by hand, re-triggered or without a context.  Right after "."
// or "::" (an editor's omni completion sends no trigger character), and in
// or right after a name typed behind one, the members as at that "." or
// "::": the client filters them by what was typed and replaces that name.
bool AskedCompletion(OVWorkSpace& ws, CodeFile* file, Position& position, Items& items) {
  if (char trigger = TriggerBefore(file, position))
    return TriggeredCompletion(ws, file, position, trigger, items);
  if (KeywordCompletion(ws, file, position, items)) return true;
  Position nameStart = file->GetNameStart(position);
  if (char trigger = TriggerBefore(file, nameStart))
    return TriggeredCompletion(ws, file, nameStart, trigger, items);
  return NamesInScope(ws, file, position, items);
}

}  // namespace

bool OVWorkSpace::OnTextDocumentCompletion(const std::string& uri, Position& position,
                                           CompletionContext& context, Items& items) {
  CodeFile* file = GetCodeFile(uri, true);
  if (!file) return false;
  // The client counts UTF-16 units; the scans index the line's code points.
  position = file->CodePointPosition(position);
  switch (context.triggerKind) {
    case kInvoked:
    case kIncompleteRetrigger:
      return AskedCompletion(*this, file, position, items);
    case kTriggerCharacter:
      return TriggeredCompletion(*this, file, position, TriggerBefore(file, position), items);
    default:
      return false;
  }
}
