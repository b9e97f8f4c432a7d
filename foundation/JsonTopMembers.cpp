#include "JsonTopMembers.h"

#include <cstring>

#include "JsonEscapes.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether `c` can stand in a number or a literal ("true", "false", "null").
bool IsBare(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
         c == '-' || c == '.';
}

// Decodes the key `raw` (as written between its quotes) into `out`, which
// has room for `room` bytes; false when it is longer, or holds an escape
// that no ASCII name can spell.
bool DecodeKey(const char* raw, int length, char* out, int room, int& decoded) {
  decoded = 0;
  for (int i = 0; i < length; ++i) {
    char c = raw[i];
    if (c == '\\') {
      if (++i >= length) return false;
      c = kJsonEscapes.byte[(unsigned char)raw[i]];
      if (!c) {
        // Only a \u escape is left, and only one that spells ASCII.
        int code = raw[i] == 'u' ? ReadHex4(raw + i + 1, raw + length) : -1;
        if (code < 0 || code >= 0x80) return false;
        c = (char)code;
        i += 4;
      }
    }
    if (decoded >= room) return false;
    out[decoded++] = c;
  }
  return true;
}

}  // namespace

JsonTopMembers::JsonTopMembers(const char* const* names) : m_names(names) {
  while (m_names && m_names[m_nameCount] && m_nameCount < kMaxNames) ++m_nameCount;
  for (int& length : m_lengths) length = -1;
}

void JsonTopMembers::Scan(const char* bytes, size_t length) {
  for (size_t i = 0; i < length && m_state != kDone; ++i) Step(bytes[i]);
}

const char* JsonTopMembers::Value(int index) const {
  if (index < 0 || index >= m_nameCount || m_lengths[index] < 0) return nullptr;
  return m_values[index];
}

int JsonTopMembers::Write(char* out, int room) const {
  if (room > 0) out[0] = '\0';
  int length = 1;  // "{"
  int found = 0;
  for (int i = 0; i < m_nameCount; ++i) {
    if (m_lengths[i] < 0) continue;
    length += (found > 0 ? 1 : 0) + 2 + (int)strlen(m_names[i]) + 1 + m_lengths[i];
    ++found;
  }
  ++length;  // "}"
  if (found == 0 || length >= room) return 0;
  char* at = out;
  *at++ = '{';
  for (int i = 0; i < m_nameCount; ++i) {
    if (m_lengths[i] < 0) continue;
    if (at > out + 1) *at++ = ',';
    *at++ = '"';
    size_t nameLength = strlen(m_names[i]);
    memcpy(at, m_names[i], nameLength);
    at += nameLength;
    *at++ = '"';
    *at++ = ':';
    memcpy(at, m_values[i], (size_t)m_lengths[i]);
    at += m_lengths[i];
  }
  *at++ = '}';
  *at = '\0';
  return length;
}

int JsonTopMembers::NameOfKey() const {
  if (m_keyTooLong) return -1;
  char decoded[sizeof m_key];
  int length = 0;
  if (!DecodeKey(m_key, m_keyLength, decoded, (int)sizeof decoded, length)) return -1;
  for (int i = 0; i < m_nameCount; ++i)
    if (strlen(m_names[i]) == (size_t)length && memcmp(m_names[i], decoded, length) == 0) return i;
  return -1;
}

void JsonTopMembers::Keep(char c) {
  if (m_current < 0 || m_valueTooLong) return;
  if (m_valueLength < kValueRoom)
    m_valueText[m_valueLength++] = c;
  else
    m_valueTooLong = true;
}

// A "," or the root's "}" followed the value: it is whole.
void JsonTopMembers::ValueEnded() {
  if (m_current < 0 || m_valueTooLong) return;
  memcpy(m_values[m_current], m_valueText, (size_t)m_valueLength);
  m_values[m_current][m_valueLength] = '\0';
  m_lengths[m_current] = m_valueLength;
}

void JsonTopMembers::Step(char c) {
  // A NUL byte ends the text, as the JSON reader sees it.
  if (c == '\0') m_state = kDone;
  switch (m_state) {
    case kBeforeRoot:
      if (!IsSpace(c)) m_state = c == '{' ? kKey : kDone;
      return;
    case kKey:
      if (c == '"') {
        m_keyLength = 0;
        m_keyTooLong = false;
        m_escaped = false;
        m_state = kInKey;
      } else if (c == '}' || c == '{' || c == '[') {
        m_state = kDone;  // the root closed, or a container stands for a key
      }
      return;  // anything else where a key is expected is passed over
    case kInKey:
      if (!m_escaped && c == '"') {
        m_state = kColon;
        return;
      }
      m_escaped = !m_escaped && c == '\\';
      if (m_keyLength < (int)sizeof m_key - 1)
        m_key[m_keyLength++] = c;
      else
        m_keyTooLong = true;
      return;
    case kColon:
      if (IsSpace(c)) return;
      m_current = c == ':' ? NameOfKey() : -1;
      // A key without its colon, or a second member of a name already
      // found, ends what the JSON reader reads.
      m_state = c != ':' || (m_current >= 0 && m_lengths[m_current] >= 0) ? kDone : kValue;
      return;
    case kValue:
      if (IsSpace(c)) return;
      if (c == ',' || c == '}') {
        m_state = kDone;  // a member without a value
        return;
      }
      m_valueLength = 0;
      m_valueTooLong = false;
      m_depth = 0;
      m_inString = false;
      m_escaped = false;
      m_bare = c != '"' && c != '{' && c != '[';
      m_state = kInValue;
      break;  // the value's first byte is taken below
    case kInValue:
      break;
    case kAfterValue:
      if (IsSpace(c)) return;
      if (c == ',' || c == '}') ValueEnded();
      m_state = c == ',' ? kKey : kDone;
      return;
    case kDone:
      return;
  }

  // In a value.
  if (m_bare) {
    if (IsSpace(c) || c == ',' || c == '}') {
      m_state = kAfterValue;
      if (!IsSpace(c)) Step(c);
      return;
    }
    if (!IsBare(c)) {
      m_state = kDone;  // no JSON reads this
      return;
    }
    Keep(c);
    return;
  }
  Keep(c);
  if (m_inString) {
    if (m_escaped)
      m_escaped = false;
    else if (c == '\\')
      m_escaped = true;
    else if (c == '"')
      m_inString = false;
  } else if (c == '"') {
    m_inString = true;
  } else if (c == '{' || c == '[') {
    ++m_depth;
  } else if (c == '}' || c == ']') {
    --m_depth;
  }
  if (!m_inString && m_depth == 0) m_state = kAfterValue;
}
