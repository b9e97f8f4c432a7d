// The JSON reader and writer on arbitrary text: no sanitizer report; what
// the writer writes is valid UTF-8 and reads back to the same text (once
// ill-formed UTF-8 has been written as U+FFFD); the input as one string is
// written alike by both string writers, byte for byte when it is valid
// UTF-8 that needs no escape. Copies of the tree, also into a descendant of
// the tree itself, end and hold what they copy. The root members that
// JsonTopMembers picks out of a text passing in chunks are the same however
// it is cut, make a whole object, and are those the reader finds in what
// the writer wrote.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConvertString.h"
#include "Json.h"
#include "JsonTopMembers.h"

namespace {

// Reports the line of a broken expectation, then aborts.
#define Check(condition) CheckAt(condition, __LINE__)
void CheckAt(bool condition, int line) {
  if (condition) return;
  fprintf(stderr, "json_fuzz: check at line %d failed\n", line);
  abort();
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

// `text` as one JSON string.
void CheckString(const std::string& text) {
  std::string out;
  Json::WriteString(out, text);
  Check(isLegalUTF8String(out.c_str(), (int)out.size()));
  std::vector<char> room(Json::StringRoom(text.size()));
  Check(std::string(room.data(), Json::WriteString(room.data(), text)) == out);
  bool plain = text.find_first_of(std::string("\"\\\0", 3)) == std::string::npos;
  for (unsigned char c : text) plain = plain && c >= 0x20;
  if (plain && isLegalUTF8String(text.c_str(), (int)text.size())) Check(out == '"' + text + '"');
}

const char* const kNames[] = {"type", "seq", "command", nullptr};

// The members picked from `text`, cut into two chunks at `cut`.
std::string Picked(const std::string& text, size_t cut) {
  JsonTopMembers members(kNames);
  cut = std::min(cut, text.size());
  members.Scan(text.data(), cut);
  members.Scan(text.data() + cut, text.size() - cut);
  char out[1024];
  members.Write(out, sizeof out);
  return out;
}

// `value` written as the only member of an object.
std::string Alone(JsonObject* value) {
  JsonRoot holder = Json::CreateEmptyJson();
  if (value) holder.m_pRoot->AddOtherJson("m", value);
  return Json::CreateString(holder);
}

// `root`: the tree the reader made of `written`.
void CheckPicked(const std::string& text, const std::string& written, JsonObject* root) {
  const std::string whole = Picked(text, text.size());
  Check(Picked(text, text.size() / 2) == whole);
  Check(Picked(text, 1) == whole);
  if (!whole.empty()) {
    JsonEnding ending;
    JsonRoot picked = Json::CreateJson(whole.c_str(), ending);
    Check(ending.whole && picked.m_pRoot && picked.m_pRoot->m_type == JSON_MAP);
  }
  // What the writer wrote is plain JSON: each member picked is the one the
  // reader holds, unless it is too long to keep. (A copied string ends at
  // its first NUL byte, so such a text is not compared.)
  if (written.find("\\u0000") != std::string::npos) return;
  JsonRoot picked = Json::CreateJson(Picked(written, written.size()).c_str());
  for (const char* const* name = kNames; *name; ++name) {
    JsonObject* held = root && root->m_type == JSON_MAP ? root->GetValue(*name) : nullptr;
    std::string expected = Alone(held);
    if (expected.size() > JsonTopMembers::kValueRoom + 6) continue;  // {"m":...}
    Check(Alone(picked.m_pRoot ? picked.m_pRoot->GetValue(*name) : nullptr) == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);  // a NUL byte ends the text
  JsonRoot first = Json::CreateJson(text.c_str());
  std::string written = Json::CreateString(first);
  Check(isLegalUTF8String(written.c_str(), (int)written.size()));
  JsonRoot second = Json::CreateJson(written.c_str());
  const std::string again = Json::CreateString(second);
  // Text that was valid UTF-8 is read back as it was written. Otherwise keys
  // that differ in ill-formed bytes may be written alike (the reader keeps
  // the first) or in another order; once written, the text stays.
  if (isLegalUTF8String(text.c_str(), 0)) Check(again == written);
  JsonRoot third = Json::CreateJson(again.c_str());
  Check(Json::CreateString(third) == again);
  Check((first.m_pRoot == nullptr) == written.empty());
  CheckString(text);
  CheckPicked(text, written, second.m_pRoot);
  if (!first.m_pRoot) return 0;

  JsonRoot holder = Json::CreateEmptyJson();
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
