/*
 * Builds, splits, searches and normalises byte strings. The substring searches and ReplaceString
 * share one comparison, EqualBytes, while the folding single-character searches use a looser test
 * on bit 0x20, so the two kinds can disagree outside letters. Number formatting goes through one
 * printf wrapper that measures the text before it allocates. The path functions work on the text
 * alone, and FilePathToAbsPath turns to the platform only when a path climbs above its start. No
 * state is kept between calls.
 */
#include "StringTools.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "PlatformLinux.h"

namespace {

// ASCII-only case folding: the process locale may be changed at any time by
// the locale conversions, so the ctype functions are not used here.
inline unsigned char FoldAscii(unsigned char c) {
  // Bytes outside A to Z come back as they are, so folding cannot turn one multi-byte UTF-8
  // character into another.
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Both pointers need `n` readable bytes, so the callers compare lengths first. With `n` 0 the
// answer is true, which is how an empty search text matches at the first place tried.
bool EqualBytes(const char* a, const char* b, size_t n, bool ignoreCase) {
  if (!ignoreCase) return std::memcmp(a, b, n) == 0;
  for (size_t i = 0; i < n; ++i) {
    if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The comparison of strichr/strirchr: equal once bit 0x20 is cleared, and
// never a byte of 0x80 or above.
inline bool BitFoldEqual(unsigned char c, int ch) {
  // Clearing one bit pairs more than letters: '[' (0x5B) matches '{' (0x7B) just as 'A' matches
  // 'a'. `ch` is not narrowed to a byte, so a negative value or one above 0x7F matches nothing.
  return c < 0x80 && (c & ~0x20) == (ch & ~0x20);
}

// The attribute lets the compiler check arguments against the format. It needs this separate
// declaration because GCC does not take it in this place on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char small[32];
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the whole text needs, even when it was cut. Up to 31 characters
  // fit here with their NUL; from 32 on the text is printed again into an allocation of the right
  // size. "%f" of the largest double needs 316.
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, n);
  std::string big(static_cast<size_t>(n) + 1, '\0');
  // The first pass used up `args`, so the list has to be started afresh.
  va_start(args, format);
  std::vsnprintf(&big[0], big.size(), format, args);
  va_end(args);
  big.resize(n);
  return big;
}

const char* BackwardSearch(const char* text, const char* find, int skip, bool ignoreCase) {
  if (!text || !find) return nullptr;
  if (skip < 0) skip = 0;
  // Signed arithmetic lets a long `find` or a large skip give a negative start, and then the loop
  // does not run; size_t would wrap. For "abcabc", "bc" and skip 2 the start is 6 - 2 - 2 = 2, and
  // the match is found at 1.
  long long start =
      static_cast<long long>(std::strlen(text)) - static_cast<long long>(std::strlen(find)) - skip;
  size_t findLen = std::strlen(find);
  for (long long i = start; i >= 0; --i) {
    if (EqualBytes(text + i, find, findLen, ignoreCase)) return text + i;
  }
  return nullptr;
}

const char* BackwardCharSearch(const char* text, int ch, int skip, bool bitFold) {
  if (!text) return nullptr;
  if (skip < 0) skip = 0;
  long long len = static_cast<long long>(std::strlen(text));
  if (skip >= len) return nullptr;
  for (long long i = len - skip - 1; i >= 0; --i) {
    // Without folding `ch` is narrowed to char, so 0xE9 and -23 look for the same byte.
    bool equal = bitFold ? BitFoldEqual(static_cast<unsigned char>(text[i]), ch)
                         : text[i] == static_cast<char>(ch);
    if (equal) return text + i;
  }
  return nullptr;
}

}  // namespace

void ReplaceChar(char* text, int length, char from, char to) {
  if (!text) return;
  for (int i = 0; i < length; ++i) {
    if (text[i] == from) text[i] = to;
  }
}

std::string ReplaceString(const char* source, const char* find, const char* replacement, int count,
                          bool ignoreCase) {
  if (!source) return std::string();
  // An empty search text would match everywhere without advancing.
  if (!find || !*find) return std::string(source);
  if (!replacement) replacement = "";
  size_t sourceLen = std::strlen(source);
  size_t findLen = std::strlen(find);
  std::string out;
  out.reserve(sourceLen);
  size_t pos = 0;
  int done = 0;
  // What has been written to `out` is not searched again, so a replacement that contains `find`
  // cannot loop. "aaa" with "aa" replaced by "b" matches at 0 and moves to 2, where too little is
  // left; the tail "a" then makes "ba".
  while (pos + findLen <= sourceLen && (count <= 0 || done < count)) {
    if (EqualBytes(source + pos, find, findLen, ignoreCase)) {
      out += replacement;
      pos += findLen;
      ++done;
    } else {
      out += source[pos++];
    }
  }
  out.append(source + pos, sourceLen - pos);
  return out;
}

std::string IntToString(int value) { return Format("%d", value); }
std::string UIntToString(unsigned int value) { return Format("%u", value); }
std::string LongToString(long long value) { return Format("%lld", value); }
std::string ULongToString(unsigned long long value) { return Format("%llu", value); }
std::string FloatToString(float value) { return Format("%g", static_cast<double>(value)); }
std::string DoubleToString(double value) { return Format("%f", value); }

void SplitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& out) {
  if (text.empty() || separator.empty()) return;
  size_t start = 0;
  for (;;) {
    // After a trailing separator `start` equals the text's size, where find fails and substr gives
    // an empty last piece: "a,,b," yields "a", "", "b" and "".
    size_t hit = text.find(separator, start);
    if (hit == std::string::npos) {
      out.push_back(text.substr(start));
      return;
    }
    out.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
}

bool EndsWith(const std::string& text, const char* tail) {
  size_t n = std::strlen(tail);
  // The size test must come first, since the subtraction would wrap for a tail longer than the
  // text.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

namespace {
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  return true;
}

// "a/b" gives "a" and "a/b/" gives "a/b". Just one trailing separator goes, so "a//" gives "a/".
std::string FilePathToDirPath(std::string path) {
  size_t last = path.find_last_of("/\\");
  if (last == std::string::npos) return std::string();
  if (last + 1 == path.size()) {
    path.pop_back();
    return path;
  }
  return path.substr(0, last);
}

std::string FilePathToFileName(std::string path) {
  size_t last = path.find_last_of("/\\");
  if (last == std::string::npos) return std::string();
  return path.substr(last + 1);
}

std::string FilePathToAbsPath(const char* path) {
  if (!path) return std::string();
  size_t len = std::strlen(path);
  if (len == 0 || len > 4096) return std::string();

  // For an absolute path the first entry is the empty root. "/a/../b" grows this to {"", "a"},
  // falls back to {""} and ends as {"", "b"}, which joins to "/b".
  std::vector<std::string> kept;
  bool climbed = false;
  // The empty first component of an absolute path is its root, which ".."
  // never removes: "/../x" is "/x", not the relative "x".
  const bool absolute = path[0] == '/' || path[0] == '\\';
  std::string component;
  auto finish = [&]() {
    if (component == ".") {
      // dropped
    } else if (component == "..") {
      if (kept.empty())
        climbed = true;
      else if (!(absolute && kept.size() == 1))
        kept.pop_back();
    } else {
      kept.push_back(component);
    }
    component.clear();
  };
  for (size_t i = 0; i < len; ++i) {
    char c = path[i];
    bool separator = (c == '/' || c == '\\');
    if (!separator) component += c;
    if (separator || i + 1 == len) {
      // Each separator finishes the component before it, so a trailing
      // separator adds nothing while doubled ones keep an empty component.
      finish();
    }
  }

  // The platform gets the path as it was passed, since `kept` has lost the climb. When the call
  // fails the result is "". Backslashes become "/" here, as the joining below does for the other
  // paths.
  if (climbed) {
    char buffer[4096] = {0};
    if (!PlatformLinux::GetPlatform()->AbsPath(path, buffer, sizeof buffer)) buffer[0] = '\0';
    std::string resolved(buffer);
    for (char& c : resolved) {
      if (c == '\\') c = '/';
    }
    return resolved;
  }
  // Joining the single empty component would give "" instead of the root.
  if (absolute && kept.size() == 1) return "/";  // the root alone
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) out += '/';
    out += kept[i];
  }
  return out;
}

namespace StringTools {

const char* stristr(const char* text, const char* find) {
  if (!text || !find || !*text) return nullptr;
  size_t textLen = std::strlen(text);
  size_t findLen = std::strlen(find);
  if (textLen < findLen) return nullptr;
  for (size_t i = 0; i + findLen <= textLen; ++i) {
    if (EqualBytes(text + i, find, findLen, true)) return text + i;
  }
  return nullptr;
}

const char* strichr(const char* text, int ch) {
  if (!text) return nullptr;
  for (const char* p = text;; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // The match is tested before the end, so the NUL itself can be the answer for a `ch` that
    // clears to 0; a blank earlier in the text is returned first.
    if (BitFoldEqual(c, ch)) return p;
    if (c == 0) return nullptr;
  }
}

const char* strrstr(const char* text, const char* find, int skip) {
  return BackwardSearch(text, find, skip, false);
}

const char* strirstr(const char* text, const char* find, int skip) {
  return BackwardSearch(text, find, skip, true);
}

const char* strrchr(const char* text, int ch, int skip) {
  return BackwardCharSearch(text, ch, skip, false);
}

const char* strirchr(const char* text, int ch, int skip) {
  return BackwardCharSearch(text, ch, skip, true);
}

}  // namespace StringTools
