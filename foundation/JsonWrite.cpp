// The JSON writer: compact text, without recursion, always valid JSON and
// valid UTF-8.
#include <charconv>
#include <cmath>
#include <cstring>

#include "ConvertString.h"
#include "Json.h"

namespace {

// What the writer does with each byte: most are copied as they are; '"',
// '\\' and the control bytes below 0x20 become escapes; the bytes from 0x80
// on are checked as UTF-8.
enum ByteClass : unsigned char { kPlain, kEscape, kMultiByte };
struct ByteClasses {
  ByteClass of[256] = {};
  constexpr ByteClasses() {
    for (int c = 0; c < 0x20; ++c) of[c] = kEscape;
    of[static_cast<unsigned char>('"')] = kEscape;
    of[static_cast<unsigned char>('\\')] = kEscape;
    for (int c = 0x80; c < 0x100; ++c) of[c] = kMultiByte;
  }
};
constexpr ByteClasses kClass;

// Writes the escape of a byte that needs one at `at` (six bytes at the
// most); returns one past its last byte.
char* WriteEscape(char* at, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  *at++ = '\\';
  switch (c) {
    case '"':
    case '\\':
      *at++ = static_cast<char>(c);
      break;
    case '\b':
      *at++ = 'b';
      break;
    case '\f':
      *at++ = 'f';
      break;
    case '\n':
      *at++ = 'n';
      break;
    case '\r':
      *at++ = 'r';
      break;
    case '\t':
      *at++ = 't';
      break;
    default:
      // The other control bytes are not allowed raw in a JSON string.
      *at++ = 'u';
      *at++ = '0';
      *at++ = '0';
      *at++ = hex[c >> 4];
      *at++ = hex[c & 0xF];
  }
  return at;
}

// Calls `copy(from, to)` for each run of bytes that go out as they are,
// `escape(c)` for each byte that needs an escape and `replace()` for each
// ill-formed UTF-8 sequence (its maximal subpart), in order: most texts are
// copied as one piece, and only the bytes from 0x80 on are decoded.
template <class Copy, class Escape, class Replace>
void ForEachRun(const std::string& text, Copy copy, Escape escape, Replace replace) {
  const char* run = text.data();
  const char* const end = run + text.size();
  for (const char* p = run; p != end;) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const ByteClass kind = kClass.of[c];
    if (kind == kPlain) {
      ++p;
      continue;
    }
    if (kind == kEscape) {
      copy(run, p);
      escape(c);
      run = ++p;
      continue;
    }
    const Utf8Step step = Utf8Next(p, static_cast<size_t>(end - p));
    if (step.kind != UTF8_CHARACTER) {
      copy(run, p);
      replace();
      run = p + step.length;
    }
    p += step.length;
  }
  copy(run, end);
}

}  // namespace

char* Json::WriteString(char* at, const std::string& text) {
  *at++ = '"';
  ForEachRun(
      text,
      [&at](const char* from, const char* to) {
        memcpy(at, from, static_cast<size_t>(to - from));
        at += to - from;
      },
      [&at](unsigned char c) { at = WriteEscape(at, c); },
      [&at]() {
        memcpy(at, kUtf8Replacement, 3);
        at += 3;
      });
  *at++ = '"';
  return at;
}

void Json::WriteString(std::string& out, const std::string& text) {
  // No room is reserved beyond the text: a long text (a hover card) is
  // appended in runs instead of through a buffer six times its size.
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  ForEachRun(
      text, [&out](const char* from, const char* to) { out.append(from, to); },
      [&out](unsigned char c) {
        char escape[8];
        out.append(escape, WriteEscape(escape, c));
      },
      [&out]() { out.append(kUtf8Replacement, 3); });
  out += '"';
}

void Json::WriteNumber(std::string& out, double slot, bool isDouble) {
  // Large enough for every 64-bit integer and for every finite double with
  // four decimals (the largest has 309 digits before the point).
  char buffer[400];
  std::to_chars_result r;
  if (isDouble) {
    if (!std::isfinite(slot)) {
      out += "null";  // JSON has no infinity and no NaN
      return;
    }
    r = std::to_chars(buffer, buffer + sizeof buffer, slot, std::chars_format::fixed, 4);
  } else {
    long long value;
    memcpy(&value, &slot, sizeof value);
    r = std::to_chars(buffer, buffer + sizeof buffer, value);
  }
  out.append(buffer, r.ptr);
}

std::string Json::CreateString(JsonRoot& root) {
  std::string out;
  if (!root.m_pRoot) return out;

  struct Step {
    WriteToken token;
    JsonObject* value;
    const std::string* key;
  };
  std::vector<Step> steps;
  steps.push_back(
      {root.m_pRoot->m_type == JSON_MAP ? WRITE_MEMBER : WRITE_ELEMENT, root.m_pRoot, nullptr});
  bool separator = false;
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    if (step.token == WRITE_OBJECT_END) {
      out += '}';
      continue;
    }
    if (step.token == WRITE_ARRAY_END) {
      out += ']';
      continue;
    }
    if (separator) out += ',';
    if (step.key) {
      WriteString(out, *step.key);
      out += ':';
    }
    JsonObject* value = step.value;
    separator = true;
    switch (value->m_type) {
      case JSON_NULL:
        out += "null";
        break;
      case JSON_BOOL:
        out += value->AsBool() ? "true" : "false";
        break;
      case JSON_NUMBER: {
        auto* n = static_cast<JsonObjectNumber*>(value);
        double slot;
        memcpy(&slot, &n->m_number, sizeof slot);
        WriteNumber(out, slot, n->m_isDouble);
        break;
      }
      case JSON_STRING:
        WriteString(out, static_cast<JsonObjectString*>(value)->m_string);
        break;
      case JSON_MAP: {
        auto& members = static_cast<JsonObjectMap*>(value)->m_map;
        out += '{';
        steps.push_back({WRITE_OBJECT_END, nullptr, nullptr});
        // Pushed in ascending order, so written in descending order.
        for (auto& member : members)
          if (member.second) steps.push_back({WRITE_MEMBER, member.second, &member.first});
        separator = members.empty();
        break;
      }
      case JSON_ARR: {
        auto& elements = static_cast<JsonObjectArr*>(value)->m_array;
        out += '[';
        steps.push_back({WRITE_ARRAY_END, nullptr, nullptr});
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
          if (*it) steps.push_back({WRITE_ELEMENT, *it, nullptr});
        separator = elements.empty();
        break;
      }
      default:
        break;  // an unknown kind writes nothing
    }
  }
  return out;
}
