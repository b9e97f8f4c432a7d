// The JSON reader: lenient, without recursion, never reading or writing
// outside its stacks whatever the text.
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Json.h"
#include "JsonEscapes.h"

namespace {

bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Writes the UTF-8 form of `cp` at `w`; returns the end of what it wrote.
char* PutUtf8(char* w, unsigned cp) {
  if (cp < 0x80) {
    *w++ = (char)cp;
  } else if (cp < 0x800) {
    *w++ = (char)(0xC0 | (cp >> 6));
    *w++ = (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = (char)(0xE0 | (cp >> 12));
    *w++ = (char)(0x80 | ((cp >> 6) & 0x3F));
    *w++ = (char)(0x80 | (cp & 0x3F));
  } else {
    *w++ = (char)(0xF0 | (cp >> 18));
    *w++ = (char)(0x80 | ((cp >> 12) & 0x3F));
    *w++ = (char)(0x80 | ((cp >> 6) & 0x3F));
    *w++ = (char)(0x80 | (cp & 0x3F));
  }
  return w;
}

// The closing quote of a string body that begins at `p`: the first quote
// after an even run of backslashes (each pair is one escaped backslash; an
// odd run escapes the quote). No other escape can hide a quote: the hex
// digits of \u never hold one. `end` when the body is not closed.
const char* ClosingQuote(const char* p, const char* end) {
  for (const char* q = p; q < end; ++q) {
    q = static_cast<const char*>(memchr(q, '"', (size_t)(end - q)));
    if (!q) return end;
    const char* b = q;
    while (b > p && b[-1] == '\\') --b;
    if ((q - b) % 2 == 0) return q;
  }
  return end;
}

// The bracket that closes the container whose "{" or "[" stands at `open`,
// counting brackets of either kind outside strings; null when it does not
// close before `end`.
const char* ClosingBracket(const char* open, const char* end) {
  int depth = 0;
  for (const char* p = open; p < end; ++p) {
    switch (*p) {
      case '"':
        p = ClosingQuote(p + 1, end);
        if (p >= end) return nullptr;
        break;
      case '{':
      case '[':
        ++depth;
        break;
      case '}':
      case ']':
        if (--depth == 0) return p;
        break;
      default:
        break;
    }
  }
  return nullptr;
}

// Whether the container whose "{" or "[" stands at `open` closes before
// `end`: what a text that the reader left open tells about its end.
bool BracketsClose(const char* open, const char* end) {
  return ClosingBracket(open, end) != nullptr;
}

// Moves `p` past the value that begins there without holding any of it: a
// string behind its closing quote, a container behind its closing bracket,
// a number or a literal up to the next delimiter; to the end of the text
// when the value does not end before it.
void PassOverValue(StrPoint& p) {
  if (p.cur >= p.end) return;
  const char* close = nullptr;
  switch (*p.cur) {
    case '"':
      close = ClosingQuote(p.cur + 1, p.end);
      p.cur = close < p.end ? close + 1 : p.end;
      return;
    case '{':
    case '[':
      close = ClosingBracket(p.cur, p.end);
      p.cur = close ? close + 1 : p.end;
      return;
    default:
      while (p.cur < p.end && !strchr(",:{}[]\" \t\n\r", *p.cur)) ++p.cur;
      return;
  }
}

// The place of the first backslash among eight bytes read as one word, 8
// when there is none. The XOR turns each backslash into a zero byte; the
// subtraction then flags zero bytes, the first one always (a byte after it
// may be flagged falsely, which the lowest flag never is).
int FirstBackslash(uint64_t word) {
  const uint64_t x = word ^ 0x5C5C5C5C5C5C5C5Cull;
  const uint64_t found = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
  if (!found) return 8;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return __builtin_ctzll(found) / 8;
#else
  unsigned char bytes[8];
  memcpy(bytes, &word, sizeof bytes);
  int i = 0;
  while (bytes[i] != '\\') ++i;
  return i;
#endif
}

// "%lld" of an integer run: optional sign, digits; saturates on overflow
// instead of wrapping; no digits give 0.
long long ScanInteger(const char* p, const char* end) {
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  unsigned long long magnitude = 0;
  const unsigned long long limit =
      negative ? (unsigned long long)LLONG_MAX + 1 : (unsigned long long)LLONG_MAX;
  bool saturated = false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    unsigned digit = (unsigned)(*p - '0');
    if (saturated || magnitude > (limit - digit) / 10) {
      saturated = true;
      continue;
    }
    magnitude = magnitude * 10 + digit;
  }
  if (saturated) return negative ? LLONG_MIN : LLONG_MAX;
  if (negative)
    return magnitude == (unsigned long long)LLONG_MAX + 1 ? LLONG_MIN : -(long long)magnitude;
  return (long long)magnitude;
}

// "%lf" of a run, in the C locale whatever the process's locale is (the
// decimal separator is always "."). Overflow gives an infinity, as strtod.
bool ScanDouble(const std::string& run, double& value) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  locale_t previous = cLocale ? uselocale(cLocale) : (locale_t)0;
  char* stop = nullptr;
  double d = strtod(run.c_str(), &stop);
  if (cLocale) uselocale(previous);
  if (stop == run.c_str()) return false;
  value = d;
  return true;
}

// The reader's three stacks and the tree being built, which it owns until
// it is taken: what no memory let it finish is freed with the reader.
class Reader {
 public:
  // With `keep` (a list ended by null), the root object holds only the
  // members named there; every other member's value is passed over.
  explicit Reader(const char* text, const char* const* keep = nullptr) : m_keep(keep) {
    m_p.cur = text;
    m_p.end = text + strlen(text);
    for (const char* const* key = keep; key && *key; ++key)
      m_longestKept = std::max(m_longestKept, strlen(*key));
  }
  ~Reader() { delete m_root; }

  void Run();
  // After Run: where the text ended.
  JsonEnding Ending() const;
  // After Run: the tree, the caller's from now on.
  JsonObject* TakeRoot() {
    JsonObject* root = m_root;
    m_root = nullptr;
    return root;
  }

 private:
  enum Outcome { GO_ON, STOP };

  // At a key of the root object (its opening quote just read), with a list
  // of the members kept: true when the member is not kept, and then moved
  // past it (key, colon and value) without holding any of it.
  bool PassOverMember();

  // Places a scalar value, which stays the one the end may have cut until
  // a delimiter follows it.
  Outcome Scalar(JsonObject* value);

  Outcome OpenContainer(JsonObject* container, TokenType context);
  Outcome CloseContainer();
  Outcome Value(JsonObject* value);

  StrPoint m_p;
  JsonObject* m_root = nullptr;
  std::vector<TokenType> m_contexts;
  std::vector<std::string> m_keys;
  std::vector<JsonObject*> m_containers;
  // The "{" or "[" of the current root, and the last scalar placed while
  // no delimiter has followed it.
  const char* m_rootStart = nullptr;
  JsonObject* m_cut = nullptr;
  const char* const* m_keep;
  size_t m_longestKept = 0;
};

bool Reader::PassOverMember() {
  if (!m_keep || m_containers.size() != 1 || m_root->m_type != JSON_MAP) return false;
  const char* close = ClosingQuote(m_p.cur, m_p.end);
  // An escape takes at most six bytes for one byte of the text it stands
  // for: a longer key is none of those kept, and is never decoded.
  if ((size_t)(close - m_p.cur) <= 6 * m_longestKept) {
    StrPoint at = m_p;
    std::string key;
    Json::ReadString(at, key);
    for (const char* const* kept = m_keep; *kept; ++kept)
      if (key == *kept) return false;
  }
  m_p.cur = close < m_p.end ? close + 1 : m_p.end;
  Json::SkipSpace(m_p);
  if (m_p.cur < m_p.end && *m_p.cur == ':') {
    ++m_p.cur;
    Json::SkipSpace(m_p);
    PassOverValue(m_p);
  }
  return true;
}

JsonEnding Reader::Ending() const {
  JsonEnding ending;
  if (!m_root) return ending;
  // A root the reader closed is whole; one it left open (cut, or stopped
  // early on a text that bends the grammar) is whole when its brackets
  // close after all.
  ending.whole = m_containers.empty() || BracketsClose(m_rootStart, m_p.end);
  if (!ending.whole) ending.cut = m_cut;
  return ending;
}

Reader::Outcome Reader::Scalar(JsonObject* value) {
  Outcome outcome = Value(value);
  if (outcome == GO_ON) m_cut = value;
  return outcome;
}

// A new "{" or "[": the root when nothing is open, else a member or element
// of the innermost container. A container that finds no place is freed.
Reader::Outcome Reader::OpenContainer(JsonObject* container, TokenType context) {
  if (m_contexts.empty()) {
    // A second top-level container after the first closed: it takes the
    // first one's place and the first is freed.
    delete m_root;
    m_root = container;
    m_rootStart = m_p.cur - 1;  // the token just read
  } else if (Value(container) == STOP) {
    return STOP;
  }
  m_containers.push_back(container);
  m_contexts.push_back(context);
  return GO_ON;
}

// "}" or "]" close the innermost open container, whatever its kind.
Reader::Outcome Reader::CloseContainer() {
  if (m_contexts.empty() || m_containers.empty()) return STOP;
  m_contexts.pop_back();
  m_containers.pop_back();
  return GO_ON;
}

// Places a value by the context on top: under ":" as the member of the
// waiting key, under "[" as the next element. Anywhere else (no container
// open, no key waiting, a value where a key is expected) the parse stops
// and the value is freed.
Reader::Outcome Reader::Value(JsonObject* value) {
  if (!m_contexts.empty() && !m_containers.empty()) {
    TokenType top = m_contexts.back();
    if (top == TOKEN_COLON && !m_keys.empty()) {
      if (!m_containers.back()->AddJsonObject(std::move(m_keys.back()), value))
        return STOP;  // a duplicate key: the value is already freed
      m_keys.pop_back();
      m_contexts.pop_back();
      return GO_ON;
    }
    if (top == TOKEN_ARRAY_BEGIN) {
      // Only an array stands under "[" (a "{" context pushed by "["
      // cannot happen), but a refusal must never leak.
      JsonObject* container = m_containers.back();
      int before = container->Size();
      container->PushJsonObj(value);
      return container->Size() > before ? GO_ON : STOP;
    }
  }
  delete value;
  return STOP;
}

void Reader::Run() {
  for (;;) {
    Json::SkipSpace(m_p);
    if (m_p.cur >= m_p.end) break;
    TokenType token = Json::ReadToken(m_p);
    TokenType top = m_contexts.empty() ? TOKEN_END : m_contexts.back();
    // A value is complete only once a delimiter follows it: one that runs
    // into the end, or into bytes no JSON reads, may go on in bytes this
    // text does not hold (a body cut short that took in what came after it).
    if (token == TOKEN_COMMA || token == TOKEN_OBJECT_END || token == TOKEN_ARRAY_END)
      m_cut = nullptr;
    Outcome outcome = GO_ON;
    switch (token) {
      case TOKEN_COMMA:
        break;
      case TOKEN_COLON:
        m_contexts.push_back(TOKEN_COLON);
        break;
      case TOKEN_OBJECT_BEGIN:
      case TOKEN_ARRAY_BEGIN: {
        JsonObject* container =
            token == TOKEN_OBJECT_BEGIN ? (JsonObject*)new JsonObjectMap() : new JsonObjectArr();
        if (top == TOKEN_OBJECT_BEGIN) {
          // Where a key is expected: no place for a container.
          delete container;
          outcome = STOP;
        } else {
          outcome = OpenContainer(container, token);
        }
        break;
      }
      case TOKEN_OBJECT_END:
      case TOKEN_ARRAY_END:
        outcome = CloseContainer();
        break;
      case TOKEN_STRING: {
        if (top == TOKEN_OBJECT_BEGIN && PassOverMember()) break;
        std::string text;
        Json::ReadString(m_p, text);
        if (top == TOKEN_OBJECT_BEGIN) {
          m_keys.push_back(std::move(text));
        } else {
          auto* s = new JsonObjectString();
          s->m_string = std::move(text);
          outcome = Scalar(s);
        }
        break;
      }
      case TOKEN_NUMBER:
        if (top == TOKEN_OBJECT_BEGIN) {
          break;  // where a key is expected, a digit or "-" is passed over
        } else {
          double slot = 0;
          bool isDouble = false;
          Json::ReadNumber(m_p, slot, isDouble);
          auto* n = new JsonObjectNumber();
          memcpy(&n->m_number, &slot, sizeof slot);
          n->m_isDouble = isDouble;
          outcome = Scalar(n);
        }
        break;
      case TOKEN_NULL:
      case TOKEN_TRUE:
      case TOKEN_FALSE: {
        if (top == TOKEN_OBJECT_BEGIN) break;  // a literal where a key is expected is dropped
        JsonObject* literal;
        if (token == TOKEN_NULL) {
          literal = new JsonObject();
        } else {
          auto* b = new JsonObjectBool();
          b->m_bool = token == TOKEN_TRUE;
          literal = b;
        }
        outcome = Scalar(literal);
        break;
      }
      case TOKEN_END:
        outcome = STOP;
        break;
    }
    if (outcome == STOP) break;
  }
}

}  // namespace

void Json::SkipSpace(StrPoint& p) {
  while (p.cur < p.end && (*p.cur == ' ' || *p.cur == '\t' || *p.cur == '\n' || *p.cur == '\r'))
    ++p.cur;
}

TokenType Json::ReadToken(StrPoint& p) {
  if (p.cur >= p.end) return TOKEN_END;
  char c = *p.cur;
  const char* at = p.cur;
  ++p.cur;
  switch (c) {
    case '{':
      return TOKEN_OBJECT_BEGIN;
    case '}':
      return TOKEN_OBJECT_END;
    case '[':
      return TOKEN_ARRAY_BEGIN;
    case ']':
      return TOKEN_ARRAY_END;
    case '"':
      return TOKEN_STRING;
    case ':':
      return TOKEN_COLON;
    case ',':
      return TOKEN_COMMA;
    case 'n':
    case 't':
    case 'f': {
      int length = c == 'f' ? 5 : 4;
      p.cur = p.end - at < length ? p.end : at + length;
      return c == 'n' ? TOKEN_NULL : c == 't' ? TOKEN_TRUE : TOKEN_FALSE;
    }
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return TOKEN_NUMBER;
      return TOKEN_END;
  }
}

bool Json::ReadString(StrPoint& p, std::string& out) {
  // The body is found first, then decoded straight into `out`: an escape
  // never makes the text longer, so the body's length is room enough, and
  // what is written never passes what is read (a word copied whole included).
  const char* end = ClosingQuote(p.cur, p.end);
  const char* s = p.cur;
  p.cur = end < p.end ? end + 1 : end;
  const size_t kept = out.size();
  out.resize(kept + (size_t)(end - s));
  char* const start = &out[0];
  char* w = start + kept;
  while (s < end) {
    // Plain bytes: whole words without a backslash, then one at a time up
    // to the next backslash.
    for (uint64_t word; end - s >= 8;) {
      memcpy(&word, s, sizeof word);
      memcpy(w, &word, sizeof word);
      const int plain = FirstBackslash(word);
      s += plain;
      w += plain;
      if (plain < 8) break;
    }
    while (s < end && *s != '\\') *w++ = *s++;
    if (s >= end) break;
    if (++s >= end) break;  // a backslash that ends the text is dropped
    const char e = *s++;
    if (char byte = kJsonEscapes.byte[(unsigned char)e]) {
      *w++ = byte;
      continue;
    }
    if (e != 'u') continue;  // an unknown escape: both characters are dropped
    int unit = ReadHex4(s, end);
    if (unit < 0) continue;  // not an escape after all: dropped like any unknown one
    s += 4;
    unsigned cp = (unsigned)unit;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // A high surrogate joins the low one that follows it.
      int low = -1;
      if (end - s >= 6 && s[0] == '\\' && s[1] == 'u') low = ReadHex4(s + 2, end);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        s += 6;
        cp = 0x10000 + (((unsigned)unit - 0xD800) << 10) + ((unsigned)low - 0xDC00);
      } else {
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;
    }
    w = PutUtf8(w, cp);
  }
  out.resize((size_t)(w - start));
  return end < p.end;
}

void Json::ReadNumber(StrPoint& p, double& slot, bool& isDouble) {
  // The number starts at the character the token reader just passed.
  const char* start = p.cur - 1;
  const char* q = start;
  bool fractional = false;
  while (q < p.end && IsNumberChar(*q)) {
    if (*q == '+' || *q == '.' || *q == 'e' || *q == 'E') fractional = true;
    ++q;
  }
  p.cur = q;
  if (fractional) {
    isDouble = true;
    double d;
    if (ScanDouble(std::string(start, q), d)) slot = d;
  } else {
    long long v = ScanInteger(start, q);
    memcpy(&slot, &v, sizeof v);
  }
}

JsonRoot Json::CreateJson(const char* text) {
  JsonEnding ending;
  return CreateJson(text, ending);
}

JsonRoot Json::CreateJson(const char* text, JsonEnding& ending) {
  return CreateJsonMembers(text, nullptr, ending);
}

JsonRoot Json::CreateJsonMembers(const char* text, const char* const* keep, JsonEnding& ending) {
  ending = JsonEnding();
  if (!text) return JsonRoot(nullptr);
  Reader reader(text, keep);
  reader.Run();
  ending = reader.Ending();
  return JsonRoot(reader.TakeRoot());
}
