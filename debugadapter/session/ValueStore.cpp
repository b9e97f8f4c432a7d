// How a stored value is shown to the editor: a value text, a type text and,
// for a value that expands, a new reference to it; its children listed; and
// what the store keeps of the current stop. Every text is built to its full
// length; nothing is cut to a buffer.
#include "ValueStore.h"

#include <algorithm>

#include "StoredValue.h"
#include "StringTools.h"

namespace {

// Gives for example "Map (size=3)". The number comes from the size the node records, not from a
// count of the children stored under it, so it can differ from the rows List gives.
std::string SizeText(const char* what, uint32_t size) {
  return std::string(what) + " (size=" + UIntToString(size) + ")";
}

// The text both renderings share; false for a kind that has none there.
bool CommonText(const StoredValue* node, std::string& text) {
  // The kind decides which Stored type the node is cast to, so a node must carry the kind of the
  // record it really is.
  switch (node->kind) {
    case DV_NONE:
      text = "null";
      return true;
    case DV_INT:
      text = IntToString(node->value.i);
      return true;
    case DV_FLOAT:
      text = FloatToString(node->value.f);
      return true;
    case DV_BOOL:
      text = node->value.i != 0 ? "true" : "false";
      return true;
    case DV_STRING:
      // As the script wrote it: nothing inside is escaped.
      text = "\"" + node->text + "\"";
      return true;
    case DV_UINT:
      text = UIntToString(node->value.u);
      return true;
    case DV_INT64:
      text = LongToString(node->value.l);
      return true;
    case DV_MAP:
      text = SizeText("Map", static_cast<const StoredMap*>(node)->size);
      return true;
    case DV_ARRAY:
      text = SizeText("Array", static_cast<const StoredArray*>(node)->size);
      return true;
    case DV_LIST:
      text = SizeText("List", static_cast<const StoredArray*>(node)->size);
      return true;
    case DV_CLASS:
      text = static_cast<const StoredClass*>(node)->className;
      return true;
    case DV_BYTEARRAY:
      text = SizeText("ByteArray", (uint32_t) static_cast<const StoredByteArray*>(node)->maxLen);
      return true;
    default:
      return false;
  }
}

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

Variable NothingFound() { return MakeVariable(kUnknownValue, kUnknownValue, kUnknownValue, 0); }

// These kinds and the cases of List go together: a kind added here without a case there would get
// a reference that lists as a single kUnknownValue row.
bool Expands(int kind) {
  return kind == DV_MAP || kind == DV_ARRAY || kind == DV_LIST || kind == DV_CLASS ||
         kind == DV_BYTEARRAY;
}

}  // namespace

int ValueStore::FormatVariable(StoredValue* node, std::string& type, std::string& value,
                               const std::string& path, bool noReference) {
  type = "property";
  // Handled here and not in CommonText, so a function used as a Map key still shows as
  // kUnknownValue through FormatValueText.
  if (node->kind == DV_FUNCTION) {
    value = "function " + node->text;
    return 0;
  }
  if (!CommonText(node, value)) {
    value = kUnknownValue;
    return 0;
  }
  // With noReference the texts are already complete and no number is used up.
  if (!Expands(node->kind) || noReference) return 0;
  return NewReference(path, node);
}

// The number advances even while measuring, so that several expanding children of one listing show
// different numbers. Numbering starts at 1, which leaves 0 to mean that a value does not expand.
int ValueStore::NewReference(const std::string& path, StoredValue* node) {
  int reference = m_nextVariablesRef++;
  if (!m_measuring) m_variables[reference] = VariableRef{path, node};
  return reference;
}

std::string ValueStore::FormatValueText(StoredValue* node) {
  std::string text;
  if (!CommonText(node, text)) text = kUnknownValue;
  return text;
}

// The references point into the trees freed here, so both maps are emptied together. The counter
// is left alone: an old number is then found nowhere instead of naming a node of a later stop. The
// frame is kept too, so HoldsFrame still answers true for it with nothing cached.
void ValueStore::Clear() {
  for (auto& entry : m_evaluateCache) FreeStoredValue(entry.second.tree);
  m_evaluateCache.clear();
  m_variables.clear();
}

// The pointer leads into the map and stays valid while other expressions are cached, until Clear.
const EvaluateEntry* ValueStore::Cached(const std::string& expression) const {
  auto found = m_evaluateCache.find(expression);
  return found == m_evaluateCache.end() ? nullptr : &found->second;
}

void ValueStore::Cache(const std::string& expression, StoredValue* tree, int variablesReference) {
  m_evaluateCache[expression] = EvaluateEntry{tree, variablesReference};
}

const VariableRef* ValueStore::Find(int reference) const {
  auto found = m_variables.find(reference);
  return found == m_variables.end() ? nullptr : &found->second;
}

// Walks one level only: a child that expands gets a reference and is listed when that is asked
// for. `ref` may be an entry of m_variables itself, which grows during the walk; std::map never
// moves its entries, so `ref` stays valid. `each` must not call Clear, which frees the nodes being
// walked.
void ValueStore::List(const VariableRef& ref, bool measuring,
                      const std::function<void(const Variable&)>& each) {
  StoredValue* node = ref.node;
  if (!node) {
    each(NothingFound());
    return;
  }
  // While measuring, the numbers handed out are given back at the end.
  const int nextReference = m_nextVariablesRef;
  // With the next number at 5, an Array holding a Map, an int and a List measures as 5, 0 and 6,
  // and the counter returns to 5. The real listing repeats these numbers if nothing takes one in
  // between.
  m_measuring = measuring;
  std::string type, value;
  switch (node->kind) {
    case DV_MAP: {
      StoredMap* map = static_cast<StoredMap*>(node);
      for (size_t i = 0; i < map->values.size(); ++i) {
        std::string name = "[" + FormatValueText(map->keys[i]) + "]";
        // The name shows the key, but the path uses the entry's id: under path "m", key "a" with
        // id 4 is named ["a"] and has the path m<4>.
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
        // The name doubles as the path's next step: item 2 of "v" becomes "v[2]".
        std::string name = "[" + std::to_string(i) + "]";
        int child = FormatVariable(array->items[i], type, value, ref.path + name, false);
        each(MakeVariable(name, value, type, child));
      }
      break;
    }
    case DV_CLASS: {
      StoredClass* object = static_cast<StoredClass*>(node);
      // Names and members are separate lists; with 3 names and 2 members, 2 rows are given and
      // neither list is read past its end.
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
      // One ByteArray node is listed in two ways, told apart by the path alone: its fields first,
      // then its bytes under the reference made for "data" below. The path's unclosed bracket
      // keeps it unlike the paths built for array items, which end in "]".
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
      // Taken from NewReference directly, since FormatVariable would show the whole ByteArray
      // again. It is counted while measuring like the other references.
      int data = NewReference(kByteArrayBufferPath, node);
      each(MakeVariable("data", "buffer (size=" + IntToString(bytes->maxLen) + ")", "data", data));
      break;
    }
    default:
      each(NothingFound());
      break;
  }
  // Must be off before anything else is formatted, or the references then shown to the editor
  // would not be remembered.
  m_measuring = false;
  if (measuring) m_nextVariablesRef = nextReference;
}
