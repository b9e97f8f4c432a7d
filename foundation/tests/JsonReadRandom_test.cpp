// The string reader against a plain reference, on many random string
// bodies: runs of plain bytes of every length, every escape, \u escapes
// whole, cut short or malformed, surrogate pairs whole and broken, runs of
// backslashes before quotes, a body ended by a quote or by the input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
