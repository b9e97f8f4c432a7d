// Type inference: recording the type facts while a document is read, and
// the three queries that follow them across every document of the
// workspace.
//
// A query expands a name in one document: the direct facts are appended at
// once, and each deferred fact asks the workspace, which asks every
// document in path order. Followed by plain recursion, a chain of deferred
// facts (x = y; y = z; ...) would need a stack frame per link, and generated
// scripts can make chains of any length. So one query is run as a loop over
// an explicit stack of pending expansions: while it runs, a nested query
// that reaches a document through the workspace is not expanded there but
// collected as a pending expansion, and the loop takes the collected ones in
// the order the recursion would have, first one first, each with everything
// it leads to before the next. The guard sets are tested and filled when an
// expansion is taken, exactly where the recursion would test them, so the
// answer is the same list in the same order.

#include <algorithm>
#include <optional>
#include <utility>

#include "Compile.h"
#include "QualifiedName.h"
#include "StringTools.h"
#include "UniqueNames.h"
#include "WorkSpaceQuery.h"

namespace {

void AppendUnique(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

void AppendAllUnique(std::vector<std::string>& list, const std::vector<std::string>& texts) {
  for (const std::string& t : texts) AppendUnique(list, t);
}

// Whether two module names are equal. A name that many modules assign
// (a module variable in each of them) has one group per module, and their
// names mostly differ in the last byte («Tools1», «Tools2»...): that byte is
// looked at before the whole names are compared.
bool SameModuleName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

// Records direct facts under `key` in one of the two direct tables. Groups
// merge by (inClass, moduleName). `firstQualifier` is null for a function;
// for a variable it is what the first group of its name keeps as qualifier
// (later groups keep their module name).
void AddTypeGroup(std::map<std::string, std::vector<Compile::FUNC_RETURN_TYPE>>& table,
                  const std::string& key, const std::vector<std::string>& types, bool isBase,
                  bool inClass, const std::string& moduleName, const std::string* firstQualifier) {
  auto it = table.find(key);
  if (it != table.end()) {
    for (Compile::FUNC_RETURN_TYPE& g : it->second) {
      if (g.inClass != inClass || !SameModuleName(g.moduleName, moduleName)) continue;
      AppendAllUnique(isBase ? g.baseTypes : g.classTypes, types);
      return;
    }
  }
  Compile::FUNC_RETURN_TYPE group;
  // A new group takes the texts as given, duplicates included.
  (isBase ? group.baseTypes : group.classTypes) = types;
  group.inClass = inClass;
  group.moduleName = moduleName;
  if (firstQualifier) group.qualifier = it == table.end() ? *firstQualifier : moduleName;
  if (it == table.end())
    table[key].push_back(std::move(group));
  else
    it->second.push_back(std::move(group));
}

// Where a deferred fact from `sourceName` is to be appended under `key`, or
// null when one from that source is there already: the first fact for a
// source wins, so the fact is built only when it is new. The entry of `key`
// is made either way.
// A source is its name and the module written before it (`context`): the
// results of two modules' functions of one name stay apart.  `target`,
// when given, must match too, for the same reason.
std::vector<Compile::PRO_ASSIGN_INFO>* NewAssignInfoList(
    std::map<std::string, std::vector<Compile::PRO_ASSIGN_INFO>>& table, const std::string& key,
    const std::string& sourceName, const std::string& context,
    const std::string* target = nullptr) {
  std::vector<Compile::PRO_ASSIGN_INFO>& list = table[key];
  for (const Compile::PRO_ASSIGN_INFO& existing : list)
    if (existing.sourceName == sourceName && existing.context == context &&
        (!target || existing.targetModule == *target))
      return nullptr;
  return &list;
}

// One pending step of a query.
enum class StepKind { Pro, Func, Parm, AppendArg };

struct Step {
  StepKind kind;
  Compile* doc = nullptr;
  std::string name;  // Pro, Func, Parm
  int index = 0;     // Parm
  const Compile::FUNC_CALL_PARM* arg =
      nullptr;  // AppendArg: the argument whose own types are appended
};

Step MakeStep(StepKind kind, Compile* doc, const std::string& name, int index) {
  Step step;
  step.kind = kind;
  step.doc = doc;
  step.name = name;
  step.index = index;
  return step;
}

// Where the query being run on this thread collects the steps of nested
// queries; null when none runs. While it is set, a document query reached
// through the workspace only collects its step.
thread_local std::vector<Step>* t_collecting = nullptr;

class CollectingScope {
 public:
  explicit CollectingScope(std::vector<Step>* into) { t_collecting = into; }
  ~CollectingScope() { t_collecting = nullptr; }
  CollectingScope(const CollectingScope&) = delete;
  CollectingScope& operator=(const CollectingScope&) = delete;
};

// Asks the workspace (or, without one, the asking document) and returns
// what the documents collected, in the order they were asked.
class Asker {
 public:
  explicit Asker(Compile* doc) : m_fallback(doc) {}

  void Pro(const std::string& name, std::vector<Step>& out) {
    std::string n = name;
    std::vector<std::string> unusedClasses;
    WorkSpaceQueryOr(m_fallback).FindProStructType(n, unusedClasses, nullptr);
    Take(out);
  }
  void Func(const std::string& name, std::vector<Step>& out) {
    std::string n = name;
    std::vector<std::string> unusedClasses;
    WorkSpaceQueryOr(m_fallback).FindFuncReturnType(n, unusedClasses, nullptr);
    Take(out);
  }
  void Parm(const std::string& name, int index, std::vector<Step>& out) {
    std::vector<std::string> unusedClasses;
    WorkSpaceQueryOr(m_fallback).FindFuncParmType(name, index, unusedClasses, nullptr);
    Take(out);
  }

 private:
  void Take(std::vector<Step>& out) {
    std::vector<Step>& got = *t_collecting;
    for (Step& s : got) out.push_back(std::move(s));
    got.clear();
  }

  SingleDocumentQuery<Compile> m_fallback;
};

// A query's answer list: each text appended once, in the order first
// given, after what the list held already. A query across many documents
// gathers thousands of names, so membership is kept in a hash table beside
// the list instead of searching the list for each one.
class UniqueList {
 public:
  explicit UniqueList(std::vector<std::string>* list) {
    if (list) m_names.emplace(*list);
  }
  explicit operator bool() const { return m_names.has_value(); }
  void AppendAll(const std::vector<std::string>& texts) { m_names->AppendAll(texts); }

 private:
  std::optional<UniqueNames> m_names;
};

// Runs one top-level query to the end.
class QueryLoop {
 public:
  QueryLoop(std::vector<std::string>& classTypes, std::vector<std::string>* baseTypes)
      : m_classTypes(&classTypes), m_baseTypes(baseTypes) {}

  // The steps are taken in order, each with everything it leads to before
  // the next: as if each were a query of its own, asked after the one
  // before had ended.
  void Run(std::vector<Step> firsts) {
    CollectingScope collecting(&m_collected);
    for (auto it = firsts.rbegin(); it != firsts.rend(); ++it) m_stack.push_back(std::move(*it));
    std::vector<Step> children;
    while (!m_stack.empty()) {
      Step step = std::move(m_stack.back());
      m_stack.pop_back();
      children.clear();
      Expand(step, children);
      // The first child is taken next, with all it leads to, as recursion
      // would do.
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        m_stack.push_back(std::move(*it));
    }
  }

 private:
  // The groups of direct facts; with `module`, only those of that module's
  // functions (not of its classes' methods).
  void AppendDirect(const std::vector<Compile::FUNC_RETURN_TYPE>* groups,
                    const std::string* module = nullptr) {
    if (!groups) return;
    for (const Compile::FUNC_RETURN_TYPE& g : *groups) {
      if (module && (g.inClass || !SameModuleName(g.moduleName, *module))) continue;
      if (m_baseTypes) m_baseTypes.AppendAll(g.baseTypes);
      m_classTypes.AppendAll(g.classTypes);
    }
  }

  // The deferred facts; with `module`, only those of that module's
  // functions.
  void FollowDeferred(Compile* doc, const std::vector<Compile::PRO_ASSIGN_INFO>* infos,
                      std::vector<Step>& out, const std::string* module = nullptr) {
    if (!infos) return;
    Asker ask(doc);
    for (const Compile::PRO_ASSIGN_INFO& info : *infos) {
      if (module && !SameModuleName(info.targetModule, *module)) continue;
      // A parameter source takes both the callers' arguments and every
      // fact about the bare name.
      if (!info.parmFuncName.empty()) ask.Parm(info.parmFuncName, info.parmIndex, out);
      if (info.sourceIsFunc)
        // A call written «M::f(» takes the result of module M's f alone.
        ask.Func(JoinQualified(info.context, info.sourceName), out);
      else
        ask.Pro(info.sourceName, out);
    }
  }

  template <class Map>
  static const typename Map::mapped_type* Entry(const Map& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }

  void Expand(const Step& step, std::vector<Step>& out) {
    Compile* doc = step.doc;
    switch (step.kind) {
      case StepKind::AppendArg:
        m_classTypes.AppendAll(step.arg->classTypes);
        if (m_baseTypes) m_baseTypes.AppendAll(step.arg->baseTypes);
        return;
      case StepKind::Pro:
        if (!doc->m_findProSet.insert(step.name).second) return;
        AppendDirect(Entry(doc->m_proTypes, step.name));
        FollowDeferred(doc, Entry(doc->m_proAssignInfos, step.name), out);
        return;
      case StepKind::Func: {
        if (!doc->m_findFuncSet.insert(step.name).second) return;
        std::string module, bare;
        // «M::f», a function asked for with its module.
        if (SplitQualified(step.name, &module, &bare)) {
          AppendDirect(Entry(doc->m_funcReturnTypes, bare), &module);
          FollowDeferred(doc, Entry(doc->m_funcReturnInfos, bare), out, &module);
          return;
        }
        AppendDirect(Entry(doc->m_funcReturnTypes, step.name));
        FollowDeferred(doc, Entry(doc->m_funcReturnInfos, step.name), out);
        return;
      }
      case StepKind::Parm: {
        if (step.index < 0) return;
        if (!doc->m_findParmSet.insert(step.name + " " + IntToString(step.index)).second) return;
        const std::vector<Compile::FUNC_PARM_TYPE>* calls = Entry(doc->m_funcCallParms, step.name);
        if (!calls) return;
        Asker ask(doc);
        const size_t index = static_cast<size_t>(step.index);
        for (const Compile::FUNC_PARM_TYPE& call : *calls) {
          if (call.args.size() <= index) continue;
          const Compile::FUNC_CALL_PARM& arg = call.args[index];
          Step append = MakeStep(StepKind::AppendArg, doc, std::string(), 0);
          append.arg = &arg;
          out.push_back(std::move(append));
          // The argument is itself a parameter of an enclosing function:
          // follow that function's callers.
          if (!arg.parmFuncName.empty()) ask.Parm(arg.parmFuncName, arg.parmIndex, out);
          if (!arg.argName.empty()) {
            if (arg.argIsFunc)
              ask.Func(arg.argName, out);
            else
              ask.Pro(arg.argName, out);
          }
        }
        return;
      }
    }
  }

  UniqueList m_classTypes;
  UniqueList m_baseTypes;
  std::vector<Step> m_stack;
  std::vector<Step> m_collected;
};

// Starts a query from its steps, or, inside a running one, collects them.
void Query(std::vector<Step> steps, std::vector<std::string>& classTypes,
           std::vector<std::string>* baseTypes) {
  if (t_collecting) {
    for (Step& step : steps) t_collecting->push_back(std::move(step));
    return;
  }
  if (!steps.empty()) QueryLoop(classTypes, baseTypes).Run(std::move(steps));
}

void Query(Step step, std::vector<std::string>& classTypes, std::vector<std::string>* baseTypes) {
  std::vector<Step> steps;
  steps.push_back(std::move(step));
  Query(std::move(steps), classTypes, baseTypes);
}

// One step of `kind` for each document, in order.
std::vector<Step> StepsFor(StepKind kind, const std::vector<Compile*>& docs,
                           const std::string& name, int index) {
  std::vector<Step> steps;
  steps.reserve(docs.size());
  for (Compile* doc : docs) steps.push_back(MakeStep(kind, doc, name, index));
  return steps;
}

}  // namespace

void Compile::AddFuncReturnType(FuncStruct* func, const std::vector<std::string>& types,
                                bool isBase) {
  if (!func) return;
  AddTypeGroup(m_funcReturnTypes, func->name, types, isBase, m_curClass != nullptr,
               m_curModule ? m_curModule->name : std::string(), nullptr);
}

void Compile::AddProAssignType(ProStruct* pro, const std::vector<std::string>& types, bool isBase) {
  if (!pro) return;
  AddTypeGroup(m_proTypes, pro->name, types, isBase, m_curClass != nullptr,
               m_curModule ? m_curModule->name : std::string(), &pro->moduleName);
}

void Compile::AddFuncReturnInfo(const std::string& funcName, const std::string& sourceName,
                                bool sourceIsFunc, const std::string& parmFuncName, int parmIndex) {
  // A module's function keeps its module, so that a call written with the
  // module follows its facts alone.
  const std::string module = m_curModule && !m_curClass ? m_curModule->name : std::string();
  std::vector<PRO_ASSIGN_INFO>* list =
      NewAssignInfoList(m_funcReturnInfos, funcName, sourceName, std::string(), &module);
  if (!list) return;
  PRO_ASSIGN_INFO& info = list->emplace_back();
  info.sourceName = sourceName;
  info.sourceIsFunc = sourceIsFunc;
  info.parmFuncName = parmFuncName;
  info.parmIndex = parmIndex;
  info.targetModule = module;
}

void Compile::AddProAssignInfo(ProStruct* pro, const std::string& sourceName,
                               const std::string& context, bool sourceIsFunc,
                               const std::string& parmFuncName, int parmIndex) {
  if (!pro) return;
  std::vector<PRO_ASSIGN_INFO>* list =
      NewAssignInfoList(m_proAssignInfos, pro->name, sourceName, context);
  if (!list) return;
  PRO_ASSIGN_INFO& info = list->emplace_back();
  info.sourceName = sourceName;
  info.sourceIsFunc = sourceIsFunc;
  info.parmFuncName = parmFuncName;
  info.parmIndex = parmIndex;
  info.targetModule = pro->moduleName;
  info.context = context;
}

void Compile::FindProStructType(const std::string& name, std::vector<std::string>& classTypes,
                                std::vector<std::string>* baseTypes) {
  Query(MakeStep(StepKind::Pro, this, name, 0), classTypes, baseTypes);
}

void Compile::FindFuncReturnType(const std::string& funcName, std::vector<std::string>& classTypes,
                                 std::vector<std::string>* baseTypes) {
  Query(MakeStep(StepKind::Func, this, funcName, 0), classTypes, baseTypes);
}

void Compile::FindFuncParmType(const std::string& funcName, int index,
                               std::vector<std::string>& classTypes,
                               std::vector<std::string>* baseTypes) {
  // No parameter has a negative position: such a question answers nothing.
  if (index < 0) return;
  Query(MakeStep(StepKind::Parm, this, funcName, index), classTypes, baseTypes);
}

void Compile::FindProStructType(const std::vector<Compile*>& docs, const std::string& name,
                                std::vector<std::string>& classTypes,
                                std::vector<std::string>* baseTypes) {
  Query(StepsFor(StepKind::Pro, docs, name, 0), classTypes, baseTypes);
}

void Compile::FindFuncReturnType(const std::vector<Compile*>& docs, const std::string& funcName,
                                 std::vector<std::string>& classTypes,
                                 std::vector<std::string>* baseTypes) {
  Query(StepsFor(StepKind::Func, docs, funcName, 0), classTypes, baseTypes);
}

void Compile::FindFuncParmType(const std::vector<Compile*>& docs, const std::string& funcName,
                               int index, std::vector<std::string>& classTypes,
                               std::vector<std::string>* baseTypes) {
  if (index < 0) return;
  Query(StepsFor(StepKind::Parm, docs, funcName, index), classTypes, baseTypes);
}

void Compile::ClearFindSets() {
  m_findProSet.clear();
  m_findFuncSet.clear();
  m_findParmSet.clear();
}
