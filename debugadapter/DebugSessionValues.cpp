// Evaluating an expression in a frame and listing the children of what it
// gave, fetching a container that came without its contents on demand.
#include <algorithm>

#include "DebugSession.h"
#include "StoredValue.h"
#include "StringTools.h"

namespace {

// What a fetch that found nothing answers.
const char kNothingFound[] = "unknow";

// The path of the reference that lists a ByteArray's bytes; never sent.
const char kByteArrayBufferPath[] = "ByteArray[buf";

Variable MakeVariable(const std::string& name, const std::string& value, const std::string& type,
                      int reference) {
  Variable variable;
  variable.name = name;
  variable.value = value;
  variable.type = type;
  variable.variablesReference = reference;
  return variable;
}

Variable NothingFound() { return MakeVariable(kNothingFound, kNothingFound, kNothingFound, 0); }

}  // namespace

StoredValue* DebugSession::FetchValue(const std::string& expression, int level, StoredValue* into) {
  PendingQuery& query = m_debug.m_query;
  // A copy an earlier query left behind is no answer to this one.
  FreeStoredValue(query.value);
  query.value = nullptr;
  query.fetching = true;
  query.overtaken = false;
  query.into = into;
  query.gotValue = false;
  bool answered = Ask(QUERY_VALUE, "evaluate \"" + expression + "\"",
                      [&] { return m_pClient->Evaluate(expression.c_str(), level, true); });
  // A stop during the fetch has cleared the target (and may have freed the
  // node), and the listener kept nothing; "no value" brings nothing.
  bool got = answered && query.gotValue && !query.overtaken;
  StoredValue* copy = query.value;
  query.value = nullptr;
  // Whatever happened, no later reply may fill the node.
  query.into = nullptr;
  query.fetching = false;
  query.overtaken = false;
  if (got && !into) return copy;
  FreeStoredValue(copy);
  return got ? into : nullptr;
}

void DebugSession::EvaluateExpression(const std::string& expression, int frameId,
                                      const std::string& levels, EvaluateResult& result) {
  int level = 0;
  if (!m_frames.Level(frameId, &level)) return;
  // The cache and the references belong to one frame at one level.
  if (frameId != m_evalFrameId || level != m_evalLevel) ClearStopState();
  m_evalLevel = level;
  m_evalFrameId = frameId;

  auto cached = m_evaluateCache.find(expression);
  if (cached != m_evaluateCache.end()) {
    FormatVariable(cached->second.tree, result.presentationHint.kind, result.result, expression,
                   true);
    result.variablesReference = cached->second.variablesReference;
    return;
  }

  StoredValue* tree = FetchValue(expression, level, nullptr);
  if (!tree) {
    // Nothing is cached, so a later request asks again.
    result.result = kNothingFound;
    result.variablesReference = 0;
    return;
  }
  result.variablesReference =
      FormatVariable(tree, result.presentationHint.kind, result.result, expression, false);
  EvaluateEntry entry;
  entry.tree = tree;
  entry.variablesReference = result.variablesReference;
  m_evaluateCache[expression] = entry;
}

bool DebugSession::FindVariables(int reference, VariableRef& ref) {
  auto found = m_variables.find(reference);
  if (found == m_variables.end()) return false;
  // Copied: a stop during the fetch empties the table.
  ref = found->second;
  StoredValue* node = ref.node;
  if (node->loaded) return true;
  if (!FetchValue(ref.path, m_evalLevel, node)) ref.node = nullptr;
  return true;
}

void DebugSession::ListVariables(const VariableRef& ref, bool measuring,
                                 const std::function<void(const Variable&)>& each) {
  StoredValue* node = ref.node;
  if (!node) {
    each(NothingFound());
    return;
  }
  // While measuring, the numbers handed out are given back at the end.
  const int nextReference = m_nextVariablesRef;
  m_measuring = measuring;
  std::string type, value;
  switch (node->kind) {
    case DV_MAP: {
      StoredMap* map = static_cast<StoredMap*>(node);
      for (size_t i = 0; i < map->values.size(); ++i) {
        std::string name = "[" + FormatValueText(map->keys[i]) + "]";
        std::string path = ref.path + "<" + LongToString(map->ids[i]) + ">";
        int child = FormatVariable(map->values[i], type, value, path, false);
        each(MakeVariable(name, value, type, child));
      }
      break;
    }
    case DV_ARRAY:
    case DV_LIST: {
      StoredArray* array = static_cast<StoredArray*>(node);
      for (size_t i = 0; i < array->items.size(); ++i) {
        std::string name = "[" + std::to_string(i) + "]";
        int child = FormatVariable(array->items[i], type, value, ref.path + name, false);
        each(MakeVariable(name, value, type, child));
      }
      break;
    }
    case DV_CLASS: {
      StoredClass* object = static_cast<StoredClass*>(node);
      size_t count = std::min(object->memberNames.size(), object->members.size());
      for (size_t i = 0; i < count; ++i) {
        const std::string& name = object->memberNames[i];
        int child = FormatVariable(object->members[i], type, value, ref.path + "." + name, false);
        each(MakeVariable(name, value, type, child));
      }
      break;
    }
    case DV_BYTEARRAY: {
      StoredByteArray* bytes = static_cast<StoredByteArray*>(node);
      if (ref.path == kByteArrayBufferPath) {
        for (int i = 0; i < bytes->dataLen; ++i)
          each(
              MakeVariable("[" + IntToString(i) + "]", IntToString(bytes->data[i]), "property", 0));
        break;
      }
      each(MakeVariable("maxLen", IntToString(bytes->maxLen), "property", 0));
      each(MakeVariable("writePos", IntToString(bytes->writePos), "property", 0));
      each(MakeVariable("readPos", IntToString(bytes->readPos), "property", 0));
      each(MakeVariable("isLittleEndian", bytes->isLittleEndian ? "true" : "false", "property", 0));
      int data = NewReference(kByteArrayBufferPath, node);
      each(MakeVariable("data", "buffer (size=" + IntToString(bytes->maxLen) + ")", "data", data));
      break;
    }
    default:
      each(NothingFound());
      break;
  }
  m_measuring = false;
  if (measuring) m_nextVariablesRef = nextReference;
}
