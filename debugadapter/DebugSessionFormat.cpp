// How a stored value is shown to the editor: a value text, a type text and,
// for a value that expands, a new reference to it. Every text is built to
// its full length; nothing is cut to a buffer.
#include "DebugSession.h"
#include "StoredValue.h"
#include "StringTools.h"

namespace {

// The text of what no rendering exists for.
const char kUnknown[] = "unknow";

std::string SizeText(const char* what, uint32_t size) {
  return std::string(what) + " (size=" + UIntToString(size) + ")";
}

// The text both renderings share; false for a kind that has none there.
bool CommonText(const StoredValue* node, std::string& text) {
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

bool Expands(int kind) {
  return kind == DV_MAP || kind == DV_ARRAY || kind == DV_LIST || kind == DV_CLASS ||
         kind == DV_BYTEARRAY;
}

}  // namespace

int DebugSession::FormatVariable(StoredValue* node, std::string& type, std::string& value,
                                 const std::string& path, bool noReference) {
  type = "property";
  if (node->kind == DV_FUNCTION) {
    value = "function " + node->text;
    return 0;
  }
  if (!CommonText(node, value)) {
    value = kUnknown;
    return 0;
  }
  if (!Expands(node->kind) || noReference) return 0;
  return NewReference(path, node);
}

int DebugSession::NewReference(const std::string& path, StoredValue* node) {
  int reference = m_nextVariablesRef++;
  if (!m_measuring) m_variables[reference] = VariableRef{path, node};
  return reference;
}

std::string DebugSession::FormatValueText(StoredValue* node) {
  std::string text;
  if (!CommonText(node, text)) text = kUnknown;
  return text;
}
