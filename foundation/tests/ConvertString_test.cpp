/*
 * Checks the Unicode and charset conversions mostly through tables of input, mode, expected result
 * code and expected output. Convert adapts the raw converters, which take byte pointers and byte
 * counts, to vectors of units: Raw turns the input into bytes, the converter runs, and Units reads
 * the target back. The later tests call the string-level functions directly, where a failed
 * conversion shows as an empty string or, for the GBK pair, as the input unchanged. The locale
 * test changes LANG for the process and puts it back at its end.
 */
#include "ConvertString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using U16 = std::vector<uint16_t>;
using U32 = std::vector<uint32_t>;

// The bytes of the units in the machine's own order, with zero units kept: the length is given, so
// a zero inside the text does not end it.
template <class T>
std::string Raw(const std::vector<T>& units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(T));
}
std::string Raw(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

template <class T>
std::vector<T> Units(const std::string& raw, size_t bytes) {
  std::vector<T> out(bytes / sizeof(T));
  // Copied rather than cast, because a string's bytes need not be aligned for T.
  std::memcpy(out.data(), raw.data(), out.size() * sizeof(T));
  return out;
}

// The shape shared by the converters under test: source, source bytes, target, target bytes, mode.
// It lets one helper run them all.
typedef ConversionResult (*Converter)(const char*, int, char*, int, ConversionFlags);

// Runs a converter into a target of `room` bytes and returns the result code
// and the units written before the first zero unit (every case converts a
// terminating zero along with its text, as the callers do).
template <class Out>
std::pair<ConversionResult, std::vector<Out>> Convert(Converter convert, const std::string& source,
                                                      ConversionFlags flags, size_t room = 64) {
  std::string target(room, '\0');
  // An odd offset: the converters must not rely on the target's alignment.
  std::string shifted(room + 1, '\0');
  ConversionResult result = convert(source.data(), static_cast<int>(source.size()), &shifted[1],
                                    static_cast<int>(room), flags);
  // Drops the padding byte in front, so that the units start at offset 0 again.
  target = shifted.substr(1);
  std::vector<Out> units = Units<Out>(target, room);
  // The target began as zeros, so output that stopped early also ends at a zero unit. A full
  // target without one is returned whole.
  size_t end = 0;
  while (end < units.size() && units[end] != 0) ++end;
  units.resize(end);
  return {result, units};
}

TEST(ConvertString, Utf32ToUtf16) {
  // The pair for 0x1F600 comes from 0x1F600 - 0x10000 = 0xF600: the upper ten bits, 0x3D, give
  // 0xD83D and the lower ten, 0x200, give 0xDE00. In strict mode a surrogate stops the conversion,
  // while a value above 0x10FFFF is left out and the text after it still converted.
  struct Case {
    U32 in;
    ConversionFlags flags;
    ConversionResult result;
    U16 out;
  } cases[] = {
      {{0x61, 0x1F600, 0}, CONV_STRICT, CONV_OK, {0x61, 0xD83D, 0xDE00}},
      {{0x61, 0xD800, 0x62, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, {0x61}},
      {{0x61, 0xD800, 0x62, 0}, CONV_LENIENT, CONV_OK, {0x61, 0xFFFD, 0x62}},
      {{0x61, 0x110000, 0x62, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, {0x61, 0x62}},  // skipped
      {{0x61, 0x110000, 0x62, 0}, CONV_LENIENT, CONV_OK, {0x61, 0xFFFD, 0x62}},
  };
  for (const Case& c : cases) {
    auto got = Convert<uint16_t>(ConvertUTF32toUTF16, Raw(c.in), c.flags);
    EXPECT_EQ(got.first, c.result);
    EXPECT_EQ(got.second, c.out);
  }
  // A pair needs two units.
  EXPECT_EQ(Convert<uint16_t>(ConvertUTF32toUTF16, Raw(U32{0x1F600}), CONV_STRICT, 2).first,
            CONV_TARGET_EXHAUSTED);
}

TEST(ConvertString, Utf16ToUtf32AndUtf8) {
  // A lone surrogate stops strict mode but passes through lenient mode as it is, three bytes long
  // in UTF-8. A high surrogate at the very end counts as exhausted even in lenient mode, since its
  // partner may still follow.
  struct Case {
    U16 in;
    ConversionFlags flags;
    ConversionResult result;
    U32 out32;
    // Some literals are split before "b", because a hexadecimal escape would take that letter as
    // one more digit.
    std::string out8;
  } cases[] = {
      {{0x61, 0xD83D, 0xDE00, 0}, CONV_STRICT, CONV_OK, {0x61, 0x1F600}, "a\xF0\x9F\x98\x80"},
      {{0x61, 0xD83D, 0x62, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, {0x61}, "a"},
      {{0x61, 0xD83D, 0x62, 0},
       CONV_LENIENT,
       CONV_OK,
       {0x61, 0xD83D, 0x62},
       "a\xED\xA0\xBD"
       "b"},
      {{0x61, 0xDE00, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, {0x61}, "a"},
      {{0x61, 0xDE00, 0}, CONV_LENIENT, CONV_OK, {0x61, 0xDE00}, "a\xED\xB8\x80"},
      {{0x61, 0xD83D}, CONV_LENIENT, CONV_SOURCE_EXHAUSTED, {0x61}, "a"},
      {{0x20AC, 0x7FF, 0}, CONV_STRICT, CONV_OK, {0x20AC, 0x7FF}, "\xE2\x82\xAC\xDF\xBF"},
  };
  // One table serves both converters: they must agree on the result code and stop at the same
  // character.
  for (const Case& c : cases) {
    auto got32 = Convert<uint32_t>(ConvertUTF16toUTF32, Raw(c.in), c.flags);
    EXPECT_EQ(got32.first, c.result);
    EXPECT_EQ(got32.second, c.out32);
    auto got8 = Convert<unsigned char>(ConvertUTF16toUTF8, Raw(c.in), c.flags);
    EXPECT_EQ(got8.first, c.result);
    EXPECT_EQ(std::string(got8.second.begin(), got8.second.end()), c.out8);
  }
  // An odd byte count reads only whole units.
  EXPECT_EQ(ConvertUTF16toUTF32("a\0b", 3, nullptr, 0, CONV_STRICT), CONV_TARGET_EXHAUSTED);
  // One byte holds no whole unit, so there is nothing to write and even a null target with no room
  // is enough. The three bytes above hold one unit, which needs room.
  EXPECT_EQ(ConvertUTF16toUTF32("a", 1, nullptr, 0, CONV_STRICT), CONV_OK);
}

TEST(ConvertString, Utf8ToUtf16AndUtf32) {
  // Separate expectations for the two targets, since a character above U+FFFF takes two units in
  // UTF-16 and one in UTF-32. The bytes E2 82 AC carry 2, 2 and 0x2C, which make 0x2000 + 0x80 +
  // 0x2C = 0x20AC.
  struct Case {
    Bytes in;
    ConversionFlags flags;
    ConversionResult result16;
    U16 out16;
    ConversionResult result32;
    U32 out32;
  } cases[] = {
      {{'a', 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0},
       CONV_STRICT,
       CONV_OK,
       {0x61, 0x20AC, 0xD83D, 0xDE00},
       CONV_OK,
       {0x61, 0x20AC, 0x1F600}},
      // Overlong forms, encoded surrogates, values beyond U+10FFFF and stray
      // continuation bytes are illegal in both modes.
      {{'a', 0xC0, 0x80, 0},
       CONV_LENIENT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      {{'a', 0xE0, 0x80, 0x80, 0},
       CONV_STRICT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      {{'a', 0xED, 0xA0, 0x80, 0},
       CONV_LENIENT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      {{'a', 0xF4, 0x90, 0x80, 0x80, 0},
       CONV_LENIENT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      {{'a', 0xF8, 0x88, 0x80, 0x80, 0x80, 0},
       CONV_LENIENT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      {{'a', 0x80, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, {0x61}, CONV_SOURCE_ILLEGAL, {0x61}},
      {{'a', 0xED, 0x41, 0x41, 0},
       CONV_STRICT,
       CONV_SOURCE_ILLEGAL,
       {0x61},
       CONV_SOURCE_ILLEGAL,
       {0x61}},
      // Cut off by the end of the source.
      {{'a', 0xE2, 0x82},
       CONV_STRICT,
       CONV_SOURCE_EXHAUSTED,
       {0x61},
       CONV_SOURCE_EXHAUSTED,
       {0x61}},
  };
  for (const Case& c : cases) {
    auto got16 = Convert<uint16_t>(ConvertUTF8toUTF16, Raw(c.in), c.flags);
    EXPECT_EQ(got16.first, c.result16);
    EXPECT_EQ(got16.second, c.out16);
    auto got32 = Convert<uint32_t>(ConvertUTF8toUTF32, Raw(c.in), c.flags);
    EXPECT_EQ(got32.first, c.result32);
    EXPECT_EQ(got32.second, c.out32);
  }
  // These sources have no terminating zero, so it is the text itself that runs out of room: two
  // bytes hold half a pair here, and four bytes hold "a" but not "b" below.
  EXPECT_EQ(Convert<uint16_t>(ConvertUTF8toUTF16, "\xF0\x9F\x98\x80", CONV_STRICT, 2).first,
            CONV_TARGET_EXHAUSTED);
  EXPECT_EQ(Convert<uint32_t>(ConvertUTF8toUTF32, "ab", CONV_STRICT, 4).first,
            CONV_TARGET_EXHAUSTED);
}

TEST(ConvertString, Utf32ToUtf8) {
  // The first row walks the edges of the encoded lengths: one byte up to 0x7F, two up to 0x7FF,
  // three up to 0xFFFF and four up to 0x10FFFF. The row with 0xFFFFFFFF needs an unsigned
  // comparison, as a signed one would see -1 and miss the upper limit.
  struct Case {
    U32 in;
    ConversionFlags flags;
    ConversionResult result;
    std::string out;
  } cases[] = {
      {{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF, 0},
       CONV_STRICT,
       CONV_OK,
       "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {{0x61, 0xDC00, 0x62, 0}, CONV_STRICT, CONV_SOURCE_ILLEGAL, "a"},
      {{0x61, 0xDC00, 0x62, 0},
       CONV_LENIENT,
       CONV_OK,
       "a\xED\xB0\x80"
       "b"},
      // Beyond Unicode: U+FFFD written and the result marked, in both modes.
      {{0x61, 0x110000, 0x62, 0},
       CONV_STRICT,
       CONV_SOURCE_ILLEGAL,
       "a\xEF\xBF\xBD"
       "b"},
      {{0x61, 0xFFFFFFFF, 0x62, 0},
       CONV_LENIENT,
       CONV_SOURCE_ILLEGAL,
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const Case& c : cases) {
    auto got = Convert<unsigned char>(ConvertUTF32toUTF8, Raw(c.in), c.flags);
    EXPECT_EQ(got.first, c.result);
    EXPECT_EQ(std::string(got.second.begin(), got.second.end()), c.out);
  }
  // The euro sign takes three bytes and the target has two.
  EXPECT_EQ(Convert<unsigned char>(ConvertUTF32toUTF8, Raw(U32{0x20AC}), CONV_STRICT, 2).first,
            CONV_TARGET_EXHAUSTED);
}

TEST(ConvertString, Utf8ToU32Values) {
  // 0x80000000 and above are large unsigned values, not negative ones.
  auto got = Convert<uint32_t>(ConvertUTF8toUTF32, std::string("\xF4\x8F\xBF\xBF", 5), CONV_STRICT);
  // The length of 5 takes in the literal's NUL. The largest character decodes as 0x100000 + 0xF000
  // + 0xFC0 + 0x3F = 0x10FFFF.
  EXPECT_EQ(got.first, CONV_OK);
  EXPECT_EQ(got.second, (U32{0x10FFFF}));
}

TEST(ConvertString, LegalityTests) {
  // The rows sit on both sides of the limits for the second byte: at least A0 after E0, at most 9F
  // after ED, at least 90 after F0 and at most 8F after F4. C1 BF is refused because it would
  // spell 0x7F in two bytes.
  struct Case {
    Bytes bytes;
    bool legal;
  } sequences[] = {
      {{0x41}, true},
      {{0x80}, false},
      {{0xC1, 0xBF}, false},
      {{0xC2, 0x80}, true},
      {{0xC2, 0xC0}, false},
      {{0xE0, 0x9F, 0x80}, false},
      {{0xE0, 0xA0, 0x80}, true},
      {{0xED, 0x9F, 0xBF}, true},
      {{0xED, 0xA0, 0x80}, false},
      {{0xF0, 0x8F, 0x80, 0x80}, false},
      {{0xF0, 0x90, 0x80, 0x80}, true},
      {{0xF4, 0x8F, 0xBF, 0xBF}, true},
      {{0xF4, 0x90, 0x80, 0x80}, false},
      {{0xF5, 0x80, 0x80, 0x80}, false},
      {{0xF8, 0x88, 0x80, 0x80, 0x80}, false},
  };
  for (const Case& c : sequences) {
    EXPECT_EQ(isLegalUTF8(c.bytes.data(), static_cast<int>(c.bytes.size())), c.legal)
        << std::hex << int(c.bytes[0]);
    // This variant is given the end of the source instead of a length, so the lead byte has to say
    // how many bytes the character takes.
    EXPECT_EQ(isLegalUTF8Sequence(c.bytes.data(), c.bytes.data() + c.bytes.size()), c.legal)
        << std::hex << int(c.bytes[0]);
  }
  const unsigned char euro[] = {0xE2, 0x82, 0xAC};
  // The lead byte asks for three bytes and the source ends after two.
  EXPECT_FALSE(isLegalUTF8Sequence(euro, euro + 2));
  EXPECT_FALSE(isLegalUTF8(euro, 0));

  // A length of 0 is legal for a string, unlike for the single character just above, which needs
  // at least one byte.
  EXPECT_TRUE(isLegalUTF8String("abc", 0));
  EXPECT_TRUE(isLegalUTF8String("", 0));
  EXPECT_FALSE(isLegalUTF8String("\xE2\x82", 2));
  EXPECT_TRUE(isLegalUTF8String("\xE2\x82\xAC", 3));
  // The length bounds the check, not the NUL: the third byte is there but is not counted.
  EXPECT_FALSE(isLegalUTF8String("\xE2\x82\xAC", 2));
}

// What a reader of a stream keeps for its next read: only the start of a
// character that may still be completed.
TEST(ConvertString, CutTail) {
  struct Case {
    std::string text;
    // The number of bytes at the end to hold back. "a\xE2\x82" keeps 2, as one more byte completes
    // the character. "a\xF0\x80" keeps none, because no valid second byte after F0 is below 90 and
    // waiting would not help.
    size_t kept;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\xC3", 1},
      {"a\xE2\x82", 2},
      {"a\xE2", 1},
      {"a\xF0\x9F\x98", 3},
      {"a\xF0\x9F", 2},
      {"a\xE2\x82\xAC", 0},      // whole
      {"a\xF0\x9F\x98\x80", 0},  // whole
      {"a\xF0\x80", 0},          // no character starts so: written now
      {"a\xED\xA0", 0},          // a surrogate
      {"a\xFF", 0},              // no lead
      {"\x80\x80\x80", 0},       // continuations only
      {"a\xC3\xA9\x80", 0},      // one continuation too many
      {"\xF0\x9F\x98\x80\xE2\x82", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8CutTail(c.text.data(), c.text.size()), c.kept) << c.text;
}

TEST(ConvertString, ByteOrderMark) {
  EXPECT_EQ(Utf8BomLength("\xEF\xBB\xBFx", 4), 3u);
  EXPECT_EQ(Utf8BomLength("\xEF\xBB\xBF", 3), 3u);
  EXPECT_EQ(Utf8BomLength("\xEF\xBB\xBF", 2), 0u);  // cut inside the mark
  EXPECT_EQ(Utf8BomLength("\xEF\xBB\xBE", 3), 0u);
  // The mark counts only at the very start of the text.
  EXPECT_EQ(Utf8BomLength("x\xEF\xBB\xBF", 4), 0u);
  EXPECT_EQ(Utf8BomLength(nullptr, 0), 0u);
}

TEST(ConvertString, WideStrings) {
  EXPECT_EQ(Utf8ToWStr("a\xE2\x82\xAC"), (std::wstring{L'a', static_cast<wchar_t>(0x20AC)}));
  // One unit, because wchar_t has 32 bits on Linux and needs no surrogate pair.
  EXPECT_EQ(Utf8ToWStr("\xF0\x9F\x98\x80").size(), 1u);
  EXPECT_EQ(Utf8ToWStr("\xC0\x80"), L"");
  EXPECT_EQ(Utf8ToWStr("\xED\xA0\x80"), L"");
  // A fault at the end empties the whole result; the good "abc" before it is not returned.
  EXPECT_EQ(Utf8ToWStr("abc\xE2\x82"), L"");
  EXPECT_EQ(Utf8ToWStr(""), L"");
  EXPECT_EQ(Utf8ToWStr(nullptr), L"");

  EXPECT_EQ(WStrToUtf8(std::wstring{static_cast<wchar_t>(0x20AC)}.c_str()), "\xE2\x82\xAC");
  EXPECT_EQ(WStrToUtf8(std::wstring{static_cast<wchar_t>(0x1F600)}.c_str()), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WStrToUtf8(std::wstring{L'a', static_cast<wchar_t>(0xD800)}.c_str()), "");
  EXPECT_EQ(WStrToUtf8(std::wstring{L'a', static_cast<wchar_t>(0x110000)}.c_str()), "");
  // -1 has all bits set, so it must be refused as a value beyond U+10FFFF rather than pass as a
  // small one.
  EXPECT_EQ(WStrToUtf8(std::wstring{L'a', static_cast<wchar_t>(-1)}.c_str()), "");
  EXPECT_EQ(WStrToUtf8(L""), "");
  EXPECT_EQ(WStrToUtf8(nullptr), "");

  // Any number of characters above U+FFFF converts: four bytes each.
  for (size_t count : {5u, 6u, 100u}) {
    std::wstring astral(count, static_cast<wchar_t>(0x1F600));
    std::string utf8 = WStrToUtf8(astral.c_str());
    // Five characters give 20 bytes and a hundred give 400, so a target sized at fewer than four
    // bytes for each character would be too small.
    EXPECT_EQ(utf8.size(), 4 * count);
    EXPECT_EQ(Utf8ToWStr(utf8.c_str()), astral);
  }
}

TEST(ConvertString, LocaleConversions) {
  const char* saved = getenv("LANG");
  // Copied before setenv, which may invalidate the pointer getenv returned; afterwards `saved`
  // only tells whether the variable was set.
  std::string previous = saved ? saved : "";
  // The expected bytes are UTF-8, so the locale has to be a UTF-8 one, whatever the environment of
  // the test run says.
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(StrToWStr("a\xE2\x82\xAC"), (std::wstring{L'a', static_cast<wchar_t>(0x20AC)}));
  EXPECT_EQ(StrToWStr("\xFF"), L"");
  EXPECT_EQ(WStrToStr(std::wstring{L'a', static_cast<wchar_t>(0x20AC)}.c_str()), "a\xE2\x82\xAC");
  EXPECT_EQ(WStrToStr(L""), "");
  // A surrogate has no UTF-8 form, so the conversion fails and gives "".
  EXPECT_EQ(WStrToStr(std::wstring{static_cast<wchar_t>(0xD800)}.c_str()), "");
  if (saved)
    setenv("LANG", previous.c_str(), 1);
  else
    unsetenv("LANG");
}

TEST(ConvertString, Gbk) {
  // The two GBK bytes D6 D0 are one character, U+4E2D, which UTF-8 spells E4 B8 AD.
  EXPECT_EQ(GBKToWStr("\xD6\xD0"), std::wstring(1, static_cast<wchar_t>(0x4E2D)));
  EXPECT_EQ(GBKToUtf8("a\xD6\xD0"), "a\xE4\xB8\xAD");
  EXPECT_EQ(Utf8ToGBK("a\xE4\xB8\xAD"), "a\xD6\xD0");
  // One GBK byte that becomes three of UTF-8, many times over.
  EXPECT_EQ(GBKToUtf8("\x80\x80\x80\x80\x80\x80\x80\x80"),
            "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
            "\xE2\x82\xAC");
  // Five bytes become five wide characters, 20 bytes in all, so the target must be able to grow
  // fourfold.
  EXPECT_EQ(GBKToWStr("\x80\x80\x80\x80\x80"), std::wstring(5, static_cast<wchar_t>(0x20AC)));
  EXPECT_EQ(WStrToGBK(std::wstring(1, static_cast<wchar_t>(0x4E2D)).c_str()), "\xD6\xD0");
  // A character GBK lacks, and text that is not GBK, come back unchanged.
  EXPECT_EQ(Utf8ToGBK("a\xF0\x9F\x98\x80"), "a\xF0\x9F\x98\x80");
  // D6 begins a two-byte character and its second byte is missing.
  EXPECT_EQ(GBKToUtf8("\xD6"), "\xD6");

  char in[] = "x";
  char out[8];
  char from[] = "no-such-charset", to[] = "utf-8";
  // The length of 2 takes in the NUL of "x", so that the successful call below leaves a terminated
  // string to compare. An unknown charset name gives -1.
  EXPECT_EQ(code_convert(from, to, in, 2, out, sizeof out), -1);
  char gbk[] = "gbk";
  EXPECT_EQ(code_convert(gbk, to, in, 2, out, sizeof out), 0);
  EXPECT_STREQ(out, "x");
}

}  // namespace
