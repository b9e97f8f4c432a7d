/*
 * Converts text between the Unicode encodings, the locale's multibyte encoding and GBK. Each
 * Unicode converter joins a reader (FromUtf32, FromUtf16 or FromUtf8), which decodes one value at
 * a time, with a lambda that passes the value on to a Put function, which checks the room and
 * writes. The wide-string functions wrap the strict converters, while the GBK ones go through
 * code_convert and iconv. Utf8Next decides what is well-formed UTF-8, both for the legality checks
 * and for ReadUtf8, which relies on them. The two locale conversions change process-wide state and
 * hold g_localeLock while they do.
 */
#include "ConvertString.h"

#include <iconv.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

// Index it with an unsigned byte. An entry is only the length a byte claims: a stray continuation
// byte has 0 like ASCII, so the sequence must still pass isLegalUTF8.
const char trailingBytesForUTF8[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

// Indexed by the number of continuation bytes. An entry is the sum of the marker bits, shifted as
// ReadUtf8 shifts them: for one continuation byte, (0xC0 << 6) + 0x80 = 0x3080.
const unsigned int offsetsFromUTF8[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                         0x03C82080u, 0xFA082080u, 0x82082080u};

// Indexed by the whole length of the sequence, not by its continuation bytes; length 1 has no
// mark, so ASCII is written unchanged.
const unsigned char firstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

namespace {

const uint32_t kReplacementChar = 0xFFFD;
const uint32_t kMaxBmp = 0xFFFF;
const uint32_t kMaxUtf16 = 0x10FFFF;
const uint32_t kMaxLegalUtf32 = 0x10FFFF;
const uint32_t kSurrogateHighStart = 0xD800;
const uint32_t kSurrogateHighEnd = 0xDBFF;
const uint32_t kSurrogateLowStart = 0xDC00;
const uint32_t kSurrogateLowEnd = 0xDFFF;
const int kHalfShift = 10;
const uint32_t kHalfBase = 0x10000;
const uint32_t kHalfMask = 0x3FF;

// Units are read and written through memcpy: callers hand plain byte
// pointers, which need not be aligned for the unit type.
uint32_t Load32(const char* base, size_t index) {
  uint32_t value;
  std::memcpy(&value, base + index * 4, 4);
  return value;
}
uint32_t Load16(const char* base, size_t index) {
  uint16_t value;
  std::memcpy(&value, base + index * 2, 2);
  return value;
}
void Store32(char* base, size_t index, uint32_t value) { std::memcpy(base + index * 4, &value, 4); }
void Store16(char* base, size_t index, uint32_t value) {
  uint16_t unit = static_cast<uint16_t>(value);
  std::memcpy(base + index * 2, &unit, 2);
}

// A negative count gives 0 instead of turning into a huge size_t, and a partial unit at the end is
// dropped: 7 bytes of UTF-16 are 3 units.
size_t Units(int bytes, size_t unitSize) {
  return bytes > 0 ? static_cast<size_t>(bytes) / unitSize : 0;
}

bool IsSurrogate(uint32_t ch) { return ch >= kSurrogateHighStart && ch <= kSurrogateLowEnd; }

// The UTF-8 length of a code point and the code point actually written:
// values beyond Unicode become U+FFFD.
int Utf8Length(uint32_t& ch, bool& illegal) {
  illegal = false;
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  // Surrogates fall in this range too and get three bytes; a converter that refuses them must do
  // so before it comes here.
  if (ch < 0x10000) return 3;
  if (ch <= kMaxLegalUtf32) return 4;
  // The caller's value is changed as well, so that the bytes written later match the length 3
  // returned here.
  ch = kReplacementChar;
  illegal = true;
  return 3;
}

// Fills the bytes from last to first, six bits at a time, and puts the lead mark on what remains.
// U+20AC with length 3 gives AC, then 82, then 2 | E0 = E2, so the target holds E2 82 AC.
void WriteUtf8(char* target, uint32_t ch, int length) {
  unsigned char* out = reinterpret_cast<unsigned char*>(target) + length;
  switch (length) {
    case 4:
      *--out = static_cast<unsigned char>((ch | 0x80) & 0xBF);
      ch >>= 6;
      [[fallthrough]];
    case 3:
      *--out = static_cast<unsigned char>((ch | 0x80) & 0xBF);
      ch >>= 6;
      [[fallthrough]];
    case 2:
      *--out = static_cast<unsigned char>((ch | 0x80) & 0xBF);
      ch >>= 6;
      [[fallthrough]];
    case 1:
      *--out = static_cast<unsigned char>(ch | firstByteMark[length]);
  }
}

// Reads one UTF-16 character at `s`, joining a surrogate pair. Returns
// CONV_OK with the character, or the result that stops the conversion.
ConversionResult ReadUtf16(const char* source, size_t& s, size_t end, ConversionFlags flags,
                           uint32_t& ch) {
  ch = Load16(source, s++);
  if (ch >= kSurrogateHighStart && ch <= kSurrogateHighEnd) {
    // A high surrogate as the last unit stops the conversion in lenient mode too, since its other
    // half may simply not have arrived.
    if (s >= end) {
      return CONV_SOURCE_EXHAUSTED;
    }
    // The second unit is only looked at; `s` moves past it when it completes the pair. In lenient
    // mode D800 0041 therefore gives D800 now and 0041 on the next call.
    uint32_t ch2 = Load16(source, s);
    if (ch2 >= kSurrogateLowStart && ch2 <= kSurrogateLowEnd) {
      // Each half carries ten bits: D83D DE00 gives (3D << 10) + 200 + 10000 = 1F600, all in hex.
      ch = ((ch - kSurrogateHighStart) << kHalfShift) + (ch2 - kSurrogateLowStart) + kHalfBase;
      ++s;
    } else if (flags == CONV_STRICT) {
      return CONV_SOURCE_ILLEGAL;
    }
  } else if (flags == CONV_STRICT && ch >= kSurrogateLowStart && ch <= kSurrogateLowEnd) {
    return CONV_SOURCE_ILLEGAL;
  }
  return CONV_OK;
}

// Reads one UTF-8 sequence at `s` and decodes it. Returns CONV_OK with the
// value, or the result that stops the conversion.
ConversionResult ReadUtf8(const unsigned char* source, size_t& s, size_t end, uint32_t& ch) {
  int extra = trailingBytesForUTF8[source[s]];
  // This comes before the legality check, which would otherwise read past the end. With a lead
  // byte that asks for two more and only two bytes left in all, 2 >= 2 reports the source as
  // exhausted.
  if (static_cast<size_t>(extra) >= end - s) return CONV_SOURCE_EXHAUSTED;
  if (!isLegalUTF8(source + s, extra + 1)) return CONV_SOURCE_ILLEGAL;
  ch = 0;
  // Entered at the number of continuation bytes and falling through to 0, so that each byte but
  // the last is followed by a shift. The marker bits are accumulated with the rest.
  switch (extra) {
    case 5:
      ch += source[s++];
      ch <<= 6;
      [[fallthrough]];
    case 4:
      ch += source[s++];
      ch <<= 6;
      [[fallthrough]];
    case 3:
      ch += source[s++];
      ch <<= 6;
      [[fallthrough]];
    case 2:
      ch += source[s++];
      ch <<= 6;
      [[fallthrough]];
    case 1:
      ch += source[s++];
      ch <<= 6;
      [[fallthrough]];
    case 0:
      ch += source[s++];
  }
  // Removes all marker bits at once: C3 A9 accumulates to (C3 << 6) + A9 = 3169, and 3169 - 3080 =
  // E9, in hex.
  ch -= offsetsFromUTF8[extra];
  return CONV_OK;
}

}  // namespace

namespace {

// The writers put one value into the target at unit `t` and say whether the
// conversion goes on; when the value does not fit they set `result` and stop.
bool PutUnit32(char* target, size_t& t, size_t end, uint32_t ch, ConversionResult& result) {
  if (t >= end) {
    result = CONV_TARGET_EXHAUSTED;
    return false;
  }
  Store32(target, t++, ch);
  return true;
}

bool PutUtf16(char* target, size_t& t, size_t end, uint32_t ch, ConversionResult& result) {
  if (ch <= kMaxBmp) {
    if (t >= end) {
      result = CONV_TARGET_EXHAUSTED;
      return false;
    }
    Store16(target, t++, ch);
    return true;
  }
  // A pair needs two free units. Checking for both first means that half a pair is never left at
  // the end of the target.
  if (t + 1 >= end) {
    result = CONV_TARGET_EXHAUSTED;
    return false;
  }
  // The reverse of the joining in ReadUtf16: 1F600 - 10000 = F600, whose upper ten bits 3D give
  // D83D and whose lower ten bits 200 give DE00.
  ch -= kHalfBase;
  Store16(target, t++, (ch >> kHalfShift) + kSurrogateHighStart);
  Store16(target, t++, (ch & kHalfMask) + kSurrogateLowStart);
  return true;
}

// A value beyond Unicode is written as U+FFFD and marks the result illegal.
bool PutUtf8(char* target, size_t& t, size_t end, uint32_t ch, ConversionResult& result) {
  bool beyond;
  int length = Utf8Length(ch, beyond);
  // Marks the result without stopping. If the replacement then does not fit, the exhausted target
  // takes the place of this mark.
  if (beyond) result = CONV_SOURCE_ILLEGAL;
  if (t + length > end) {
    result = CONV_TARGET_EXHAUSTED;
    return false;
  }
  WriteUtf8(target + t, ch, length);
  t += length;
  return true;
}

// The readers decode the source one value at a time and hand each to `put`
// (value, result) → whether to go on.
template <class Put>
ConversionResult FromUtf32(const char* source, int sourceBytes, Put put) {
  // One result lives through the whole loop, so a mark set by `put` for an earlier value is still
  // returned after later values have converted well.
  ConversionResult result = CONV_OK;
  for (size_t s = 0, end = Units(sourceBytes, 4); s < end; ++s) {
    if (!put(Load32(source, s), result)) break;
  }
  return result;
}

template <class Put>
ConversionResult FromUtf16(const char* source, int sourceBytes, ConversionFlags flags, Put put) {
  ConversionResult result = CONV_OK;
  size_t s = 0, end = Units(sourceBytes, 2);
  while (s < end) {
    uint32_t ch;
    ConversionResult read = ReadUtf16(source, s, end, flags, ch);
    // An error of the reader is returned at once, in place of any mark in `result`; what was
    // already written stays in the target.
    if (read != CONV_OK) return read;
    if (!put(ch, result)) break;
  }
  return result;
}

template <class Put>
ConversionResult FromUtf8(const char* source, int sourceBytes, Put put) {
  ConversionResult result = CONV_OK;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(source);
  size_t s = 0, end = Units(sourceBytes, 1);
  while (s < end) {
    uint32_t ch;
    ConversionResult read = ReadUtf8(bytes, s, end, ch);
    if (read != CONV_OK) return read;
    if (!put(ch, result)) break;
  }
  return result;
}

}  // namespace

ConversionResult ConvertUTF32toUTF16(const char* source, int sourceBytes, char* target,
                                     int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 2);
  return FromUtf32(source, sourceBytes, [&](uint32_t ch, ConversionResult& result) {
    // Room is checked before the value, so a full target is reported even where strict mode would
    // have skipped the value and written nothing.
    if (t >= end) {
      result = CONV_TARGET_EXHAUSTED;
      return false;
    }
    if (ch > kMaxLegalUtf32) {
      // Strict mode treats the two kinds of bad value differently: one beyond Unicode is left out
      // and the rest still converts, while a surrogate ends the conversion. Both give
      // CONV_SOURCE_ILLEGAL, so that result does not tell whether the target holds the remaining
      // text.
      if (flags == CONV_STRICT) {
        result = CONV_SOURCE_ILLEGAL;  // skipped
        return true;
      }
      ch = kReplacementChar;
    } else if (IsSurrogate(ch)) {
      if (flags == CONV_STRICT) {
        result = CONV_SOURCE_ILLEGAL;
        return false;
      }
      ch = kReplacementChar;
    }
    return PutUtf16(target, t, end, ch, result);
  });
}

ConversionResult ConvertUTF16toUTF32(const char* source, int sourceBytes, char* target,
                                     int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 4);
  return FromUtf16(source, sourceBytes, flags, [&](uint32_t ch, ConversionResult& result) {
    return PutUnit32(target, t, end, ch, result);
  });
}

ConversionResult ConvertUTF16toUTF8(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 1);
  // In lenient mode ReadUtf16 lets an unpaired surrogate through, and it is written here as three
  // bytes: D800 becomes ED A0 80, which isLegalUTF8 refuses.
  return FromUtf16(source, sourceBytes, flags, [&](uint32_t ch, ConversionResult& result) {
    return PutUtf8(target, t, end, ch, result);
  });
}

ConversionResult ConvertUTF8toUTF16(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 2);
  // The next sequence is decoded before room is looked for, so with a full target a malformed
  // sequence is reported as an error of the source.
  return FromUtf8(source, sourceBytes, [&](uint32_t ch, ConversionResult& result) {
    if (t >= end) {
      result = CONV_TARGET_EXHAUSTED;
      return false;
    }
    if (IsSurrogate(ch) || ch > kMaxUtf16) {
      if (flags == CONV_STRICT) {
        result = CONV_SOURCE_ILLEGAL;
        return false;
      }
      ch = kReplacementChar;
    }
    return PutUtf16(target, t, end, ch, result);
  });
}

ConversionResult ConvertUTF32toUTF8(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 1);
  return FromUtf32(source, sourceBytes, [&](uint32_t ch, ConversionResult& result) {
    // Only surrogates depend on the flags. A value beyond Unicode goes on to PutUtf8, which writes
    // U+FFFD and marks the result in either mode.
    if (flags == CONV_STRICT && IsSurrogate(ch)) {
      result = CONV_SOURCE_ILLEGAL;
      return false;
    }
    return PutUtf8(target, t, end, ch, result);
  });
}

ConversionResult ConvertUTF8toUTF32(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags) {
  size_t t = 0, end = Units(targetBytes, 4);
  return FromUtf8(source, sourceBytes, [&](uint32_t ch, ConversionResult& result) {
    if (t >= end) {
      result = CONV_TARGET_EXHAUSTED;
      return false;
    }
    if (ch > kMaxLegalUtf32) {
      result = CONV_SOURCE_ILLEGAL;  // written as U+FFFD, and the result marked
      ch = kReplacementChar;
    } else if (IsSurrogate(ch)) {
      if (flags == CONV_STRICT) {
        result = CONV_SOURCE_ILLEGAL;
        return false;
      }
      ch = kReplacementChar;
    }
    return PutUnit32(target, t, end, ch, result);
  });
}

bool isLegalUTF8(const unsigned char* source, int length) {
  // The rules of well-formed sequences live in Utf8Next alone.
  if (!source || length < 1) return false;
  const Utf8Step step = Utf8Next(reinterpret_cast<const char*>(source), (size_t)length);
  // The character must fill the length exactly: "ab" with length 2 is refused, because its first
  // step is one byte long.
  return step.kind == UTF8_CHARACTER && step.length == (size_t)length;
}

bool isLegalUTF8Sequence(const unsigned char* source, const unsigned char* end) {
  if (!source || !end || source >= end) return false;
  int length = trailingBytesForUTF8[*source] + 1;
  // Must come before isLegalUTF8, which trusts the length it is given and would read beyond `end`.
  if (length > end - source) return false;
  return isLegalUTF8(source, length);
}

bool isLegalUTF8String(const char* text, int length) {
  if (!text) return false;
  // A negative length also means strlen. With a positive length, NUL bytes inside the text count
  // as ordinary characters; an empty text is legal.
  size_t total = length > 0 ? static_cast<size_t>(length) : std::strlen(text);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + total;
  while (p < end) {
    int sequence = trailingBytesForUTF8[*p] + 1;
    if (sequence > end - p || !isLegalUTF8(p, sequence)) return false;
    p += sequence;
  }
  return true;
}

const char kUtf8Replacement[4] = "\xEF\xBF\xBD";

Utf8Step Utf8Next(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // Read without a check, so the caller must pass at least one byte.
  const unsigned lead = p[0];
  if (lead < 0x80) return {UTF8_CHARACTER, 1};
  // The continuation bytes a lead byte asks for, and the range of the first
  // of them (narrower after E0, ED, F0 and F4: no overlong forms, no
  // surrogates, nothing beyond U+10FFFF).
  size_t needed;
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {UTF8_ILL_FORMED, 1};  // a continuation byte, C0, C1, F5 to FF
  }
  for (size_t n = 1; n <= needed; ++n) {
    // The end is tested before the byte is read. E2 82 with length 2 passes at n = 1 and is cut at
    // n = 2, so both bytes are reported as the beginning of a character.
    if (n == length) return {UTF8_CUT, n};
    // The offending byte is not counted, as it may start a character itself: F0 9F 41 gives an
    // ill-formed step of 2, and 41 begins the next one. E0 80 gives 1, since 80 is below the
    // narrowed A0.
    if (p[n] < low || p[n] > high) return {UTF8_ILL_FORMED, n};
    // The narrowed range holds for the first continuation byte alone; later ones may be anything
    // from 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  return {UTF8_CHARACTER, needed + 1};
}

size_t Utf8CutTail(const char* text, size_t length) {
  // A cut character starts at most three bytes before the end.
  for (size_t back = 1; back <= 3 && back <= length; ++back) {
    const unsigned char c = static_cast<unsigned char>(text[length - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (c < 0x80) return 0;
    // A lead byte was found, and Utf8Next tells whether its character is cut. For 61 E2 82 the
    // loop passes 82, finds E2 at back = 2 and returns 2; a whole or ill-formed sequence leaves
    // nothing to keep.
    Utf8Step step = Utf8Next(text + length - back, back);
    return step.kind == UTF8_CUT ? back : 0;
  }
  // Three continuation bytes in a row, or a text made only of them: whatever they belong to, no
  // cut character starts here.
  return 0;
}

size_t Utf8BomLength(const char* text, size_t length) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  return length > 2 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
}

std::wstring Utf8ToWStr(const char* text) {
  if (!text) return std::wstring();
  size_t length = std::strlen(text);
  // Keeps the byte counts below, with the terminator included, within int.
  if (length >= static_cast<size_t>(INT_MAX / sizeof(wchar_t))) return std::wstring();
  // One element for each byte is enough, as a character takes at least one byte. The terminator is
  // converted with the text and ends the string that is built from this buffer.
  std::vector<wchar_t> wide(length + 1);
  ConversionResult result =
      ConvertUTF8toUTF32(text, static_cast<int>(length + 1), reinterpret_cast<char*>(wide.data()),
                         static_cast<int>(wide.size() * sizeof(wchar_t)), CONV_STRICT);
  // The target may hold the text up to the bad sequence; it is dropped, so callers get the whole
  // text or "".
  if (result != CONV_OK) return std::wstring();
  return std::wstring(wide.data());
}

std::string WStrToUtf8(const wchar_t* text) {
  if (!text) return std::string();
  size_t length = std::wcslen(text);
  // Both counts passed below, four bytes for each character and one more unit for the terminator,
  // must fit in an int.
  if (length >= static_cast<size_t>(INT_MAX / 4) - 1) return std::string();
  // Four bytes for every character: the most any code point takes.
  std::vector<char> bytes(4 * length + 1);
  ConversionResult result = ConvertUTF32toUTF8(
      reinterpret_cast<const char*>(text), static_cast<int>((length + 1) * sizeof(wchar_t)),
      bytes.data(), static_cast<int>(bytes.size()), CONV_STRICT);
  if (result != CONV_OK) return std::string();
  return std::string(bytes.data());
}

namespace {

// The locale is process-wide; the two locale conversions set it on every
// call, so they run one at a time.
std::mutex g_localeLock;

void SetLocaleFromLang() {
  const char* lang = std::getenv("LANG");
  // Without "LANG" the current locale stays. The locale set here is not put back afterwards, so it
  // also applies to later code that uses LC_CTYPE.
  if (lang) std::setlocale(LC_CTYPE, lang);
}

}  // namespace

std::wstring StrToWStr(const char* text) {
  if (!text) return std::wstring();
  std::lock_guard<std::mutex> guard(g_localeLock);
  SetLocaleFromLang();
  // The first pass only measures, and fails on a sequence the locale does not know. The lock is
  // held over both passes, so that WStrToStr cannot set the locale between them.
  size_t length = std::mbstowcs(nullptr, text, 0);
  if (length == static_cast<size_t>(-1)) return std::wstring();
  std::vector<wchar_t> wide(length + 1, L'\0');
  if (std::mbstowcs(wide.data(), text, length + 1) == static_cast<size_t>(-1))
    return std::wstring();
  return std::wstring(wide.data(), length);
}

std::string WStrToStr(const wchar_t* text) {
  if (!text) return std::string();
  std::lock_guard<std::mutex> guard(g_localeLock);
  SetLocaleFromLang();
  size_t length = std::wcstombs(nullptr, text, 0);
  if (length == static_cast<size_t>(-1) || length == 0) return std::string();
  // The length leaves out the terminator, so one more byte is made for it; the string is then
  // built from `length` alone.
  std::vector<char> bytes(length + 1, '\0');
  if (std::wcstombs(bytes.data(), text, length + 1) == static_cast<size_t>(-1))
    return std::string();
  return std::string(bytes.data(), length);
}

int code_convert(char* from, char* to, char* in, size_t inLength, char* out, size_t outLength) {
  if (!from || !to || !in || !out) return -1;
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return -1;
  // Done before iconv, which counts `outLength` down as it writes. Bytes it does not reach stay
  // zero.
  std::memset(out, 0, outLength);
  char* input = in;
  char* output = out;
  size_t result = iconv(converter, &input, &inLength, &output, &outLength);
  iconv_close(converter);
  // Too little room, an illegal sequence and an incomplete one all end here; `out` may then hold
  // part of the text.
  if (result == static_cast<size_t>(-1)) return -1;
  // This is not the length written: an ordinary conversion gives 0, so callers compare with -1
  // only.
  return static_cast<int>(result);
}

namespace {

std::string ConvertCodePage(const char* text, const char* from, const char* to, size_t room) {
  size_t length = std::strlen(text);
  // Copied because code_convert takes pointers to writable characters, as iconv does.
  std::vector<char> input(text, text + length + 1);  // the terminator converts too
  std::vector<char> output(room, '\0');
  std::string fromName(from), toName(to);
  // `room` must cover the converted terminator too; if it is too small, the conversion fails and
  // the original text comes back.
  if (code_convert(&fromName[0], &toName[0], input.data(), input.size(), output.data(),
                   output.size()) == -1)
    return std::string(text);
  return std::string(output.data());
}

}  // namespace

std::string Utf8ToGBK(const char* text) {
  if (!text) return std::string();
  // GBK takes no more bytes than UTF-8 for a character, one for ASCII and at most two for the
  // others, so the text's own length and its terminator fit.
  return ConvertCodePage(text, "utf-8", "gbk", std::strlen(text) + 2);
}

std::string GBKToUtf8(const char* text) {
  if (!text) return std::string();
  // Every GBK byte can give three bytes of UTF-8: the single byte 0x80 is
  // the euro sign.
  return ConvertCodePage(text, "gbk", "utf-8", 3 * std::strlen(text) + 4);
}

// When the GBK conversion fails, the unchanged bytes reach Utf8ToWStr, which gives "" unless they
// happen to be legal UTF-8.
std::wstring GBKToWStr(const char* text) { return Utf8ToWStr(GBKToUtf8(text).c_str()); }

// Text that WStrToUtf8 refuses ends as "", but when only the step to GBK fails, the result is the
// UTF-8 text.
std::string WStrToGBK(const wchar_t* text) { return Utf8ToGBK(WStrToUtf8(text).c_str()); }
