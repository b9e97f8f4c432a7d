// The string reader and writer against plain references, on many random
// strings. For the reader: runs of plain bytes of every length, every
// escape, \u escapes whole, cut short or malformed, surrogate pairs whole
// and broken, runs of backslashes before quotes, a body ended by a quote or
// by the input. For the writer: every byte value, in runs of any length,
// whole and broken UTF-8 characters among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Json.h"

namespace {

// Four hex digits at `p` as a number, or -1.
int Hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  for (int i = 0; i < 4; ++i)
    if (p[i] == '\0' || !strchr("0123456789abcdefABCDEF", p[i])) return -1;
  return (int)strtol(std::string(p, 4).c_str(), nullptr, 16);
}

void Utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}

// The reading one character at a time: the body runs to the first quote
// that no backslash escapes, or to the end of the input.
void ReferenceReadString(StrPoint& p, std::string& out) {
  while (p.cur < p.end) {
    char c = *p.cur++;
    if (c == '"') return;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (p.cur >= p.end) return;
    char e = *p.cur++;
    switch (e) {
      case '"':
      case '/':
      case '\\':
        out += e;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        int unit = Hex4(p.cur, p.end);
        if (unit < 0) break;
        p.cur += 4;
        unsigned cp = (unsigned)unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          int low = -1;
          if (p.end - p.cur >= 6 && p.cur[0] == '\\' && p.cur[1] == 'u')
            low = Hex4(p.cur + 2, p.end);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            p.cur += 6;
            cp = 0x10000 + (((unsigned)unit - 0xD800) << 10) + ((unsigned)low - 0xDC00);
          } else {
            cp = 0xFFFD;
          }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          cp = 0xFFFD;
        }
        Utf8(out, cp);
        break;
      }
      default:
        break;
    }
  }
}

std::string RandomBody(std::mt19937& rng) {
  static const std::vector<std::string> kPieces = {
      "a",
      "plain text of some length, more than a word or two",
      "0123456789abcdef",
      "\xC3\xA9\xF0\x9F\x98\x80",
      "\"",
      "\\\"",
      "\\\\",
      "\\\\\\\"",
      "\\\\\\\\\"",
      "\\",
      "\\n",
      "\\r\\n",
      "\\t\\b\\f\\/",
      "\\x",
      "\\u0041",
      "\\u00e9",
      "\\u20AC",
      "\\uD83D\\uDE00",
      "\\uD83D",
      "\\uDE00",
      "\\uD83D\\u0041",
      "\\uD83D\\uDE0",
      "\\u12",
      "\\u12\"",
      "\\uZZZZ",
      "\\u",
      "\\uD800\\u\"",
      "}",
      ",",
  };
  std::string body;
  const int pieces = (int)(rng() % 30);
  for (int i = 0; i < pieces; ++i) body += kPieces[rng() % kPieces.size()];
  return body;
}

// What the writer makes of one byte.
std::string ReferenceEscape(unsigned char c) {
  static const std::map<unsigned char, std::string> kNamed = {
      {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
      {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
  };
  auto named = kNamed.find(c);
  if (named != kNamed.end()) return named->second;
  if (c >= 0x20) return std::string(1, (char)c);
  char code[8];
  snprintf(code, sizeof code, "\\u%04x", c);
  return code;
}

// The well-formed UTF-8 sequences: the range of the first byte, then the
// ranges of the bytes that follow it.
struct Form {
  unsigned char first[2];
  int more;
  unsigned char next[3][2];
};
const Form kForms[] = {
    {{0x00, 0x7F}, 0, {}},
    {{0xC2, 0xDF}, 1, {{0x80, 0xBF}}},
    {{0xE0, 0xE0}, 2, {{0xA0, 0xBF}, {0x80, 0xBF}}},
    {{0xE1, 0xEC}, 2, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xED, 0xED}, 2, {{0x80, 0x9F}, {0x80, 0xBF}}},
    {{0xEE, 0xEF}, 2, {{0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF0, 0xF0}, 3, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF1, 0xF3}, 3, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {{0xF4, 0xF4}, 3, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

// What the writer makes of a text: at each place, a well-formed character
// as it is (an ASCII one escaped as needed); else the longest start of one
// (at least one byte) as one U+FFFD.
std::string ReferenceWrite(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  std::string out;
  for (size_t i = 0; i < n;) {
    const Form* form = nullptr;
    for (const Form& f : kForms)
      if (p[i] >= f.first[0] && p[i] <= f.first[1]) form = &f;
    int matched = 0;
    while (form && matched < form->more && i + 1 + matched < n &&
           p[i + 1 + matched] >= form->next[matched][0] &&
           p[i + 1 + matched] <= form->next[matched][1])
      ++matched;
    if (form && form->more == 0) {
      out += ReferenceEscape(p[i]);
    } else if (form && matched == form->more) {
      out.append(text, i, 1 + matched);
    } else {
      out += "\xEF\xBF\xBD";
    }
    i += 1 + matched;
  }
  return out;
}

}  // namespace

TEST(JsonReadRandom, StringsReadAsOneCharacterAtATime) {
  std::mt19937 rng(20261213);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomBody(rng);
    StrPoint expectedAt{text.data(), text.data() + text.size()};
    StrPoint at = expectedAt;
    std::string expected = "kept";
    std::string got = "kept";
    ReferenceReadString(expectedAt, expected);
    Json::ReadString(at, got);
    ASSERT_EQ(got, expected) << "round " << round << ": " << text;
    ASSERT_EQ(at.cur, expectedAt.cur) << "round " << round << ": " << text;
  }
}

TEST(JsonWriteRandom, StringsWriteAsOneCharacterAtATime) {
  std::mt19937 rng(5);
  // Whole characters of each length at the edges of their ranges, and
  // starts of them, so that well-formed text and every way of breaking it
  // come up often.
  static const std::vector<std::string> kPieces = {
      "\xC2\x80",
      "\xDF\xBF",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xEF\xBF\xBF",
      "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF",
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xC3",
      "\x80",
      "\xBF",
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = (int)(rng() % 64);
    for (int i = 0; i < length; ++i) {
      // Mostly plain bytes, so that runs of every length occur.
      const unsigned kind = rng() % 8;
      if (kind < 5)
        text += (char)('a' + rng() % 26);
      else if (kind < 7)
        text += (char)(rng() % 256);
      else
        text += kPieces[rng() % kPieces.size()];
    }
    const std::string expected = "kept\"" + ReferenceWrite(text) + "\"";
    std::string got = "kept";
    Json::WriteString(got, text);
    ASSERT_EQ(got, expected) << "round " << round;
  }
}
