// The JSON reader and writer on arbitrary text: no sanitizer report, and
// what the writer writes reads back to the same text. Copies of the tree,
// also into a descendant of the tree itself, end and hold what they copy.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Json.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// The innermost container reached by always taking the last member or
// element.
JsonObject* DeepestLast(JsonObject* node) {
  for (;;) {
    JsonObject* next = nullptr;
    if (node->m_type == JSON_MAP) {
      auto& members = static_cast<JsonObjectMap*>(node)->m_map;
      if (!members.empty()) next = members.rbegin()->second;
    } else if (node->m_type == JSON_ARR) {
      auto& elements = static_cast<JsonObjectArr*>(node)->m_array;
      if (!elements.empty()) next = elements.back();
    }
    if (!next || (next->m_type != JSON_MAP && next->m_type != JSON_ARR)) return node;
    node = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);  // a NUL byte ends the text
  JsonRoot first = Json::CreateJson(text.c_str());
  std::string written = Json::CreateString(first);
  JsonRoot second = Json::CreateJson(written.c_str());
  Check(Json::CreateString(second) == written);
  Check((first.m_pRoot == nullptr) == written.empty());
  if (!first.m_pRoot) return 0;

  JsonRoot holder = Json::CreteEmptyJson();
  Check(holder.m_pRoot->AddOtherJson("copy", first.m_pRoot) != nullptr);
  // A copied string ends at its first NUL byte; otherwise the copy is
  // the same tree.
  if (written.find("\\u0000") == std::string::npos)
    Check(Json::CreateString(holder) == "{\"copy\":" + written + "}");

  JsonObject* inner = DeepestLast(first.m_pRoot);
  if (inner->m_type == JSON_MAP)
    inner->AddOtherJson(std::string(), first.m_pRoot);
  else
    inner->PushOtherJson(first.m_pRoot);
  std::string grown = Json::CreateString(first);
  Check(grown.size() >= written.size());
  return 0;
}
