// Evaluating an expression in a frame and listing the children of what it
// gave, fetching a container that came without its contents on demand.
#include "DebugSession.h"
#include "StoredValue.h"
#include "ValueStore.h"

namespace {

// The end of a value fetch, however it ends (memory running out on the way
// too): no later reply may fill its node, and no later stop overtakes it. A
// copy not taken is left to the next fetch, which frees it.
class FetchEnd {
 public:
  explicit FetchEnd(PendingQuery& query) : m_query(query) {}
  ~FetchEnd() {
    m_query.into = nullptr;
    m_query.fetching = false;
    m_query.overtaken = false;
  }

 private:
  PendingQuery& m_query;
};

}  // namespace

StoredValue* DebugSession::FetchValue(const std::string& expression, int level, StoredValue* into) {
  PendingQuery& query = m_exchange.Query();
  // A copy an earlier query left behind is no answer to this one.
  FreeStoredValue(query.value);
  query.value = nullptr;
  query.fetching = true;
  query.overtaken = false;
  query.into = into;
  query.gotValue = false;
  FetchEnd end(query);
  bool answered = Ask(QUERY_VALUE, "evaluate \"" + expression + "\"",
                      [&] { return m_pClient->Evaluate(expression.c_str(), level, true); });
  // A stop during the fetch has cleared the target (and may have freed the
  // node), and the listener kept nothing; "no value" brings nothing.
  bool got = answered && query.gotValue && !query.overtaken;
  StoredValue* copy = query.value;
  query.value = nullptr;
  if (got && !into) return copy;
  FreeStoredValue(copy);
  return got ? into : nullptr;
}

void DebugSession::EvaluateExpression(const std::string& expression, int frameId,
                                      EvaluateResult& result) {
  int level = 0;
  if (!m_frames.Level(frameId, &level)) return;
  // The cache and the references belong to one frame at one level.
  if (!m_values.HoldsFrame(frameId, level)) ClearStopState();
  m_values.TakeFrame(frameId, level);

  if (const EvaluateEntry* cached = m_values.Cached(expression)) {
    m_values.FormatVariable(cached->tree, result.presentationHint.kind, result.result, expression,
                            true);
    result.variablesReference = cached->variablesReference;
    return;
  }

  StoredValue* tree = FetchValue(expression, level, nullptr);
  if (!tree) {
    // Nothing is cached, so a later request asks again.
    result.result = kUnknownValue;
    result.variablesReference = 0;
    return;
  }
  result.variablesReference =
      m_values.FormatVariable(tree, result.presentationHint.kind, result.result, expression, false);
  m_values.Cache(expression, tree, result.variablesReference);
}

bool DebugSession::FindVariables(int reference, VariableRef& ref) {
  const VariableRef* found = m_values.Find(reference);
  if (!found) return false;
  // Copied: a stop during the fetch empties the table.
  ref = *found;
  StoredValue* node = ref.node;
  if (node->loaded) return true;
  if (!FetchValue(ref.path, m_values.Level(), node)) ref.node = nullptr;
  return true;
}

void DebugSession::ListVariables(const VariableRef& ref, bool measuring,
                                 const std::function<void(const Variable&)>& each) {
  m_values.List(ref, measuring, each);
}
