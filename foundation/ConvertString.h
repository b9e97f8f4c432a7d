// Conversions between UTF-8, UTF-16 and UTF-32, between UTF-8 and wide
// strings (one code point per wchar_t), through the process locale, and
// between UTF-8 and the code page GBK.
#pragma once

#include <cstddef>
#include <string>

enum ConversionFlags {
  CONV_STRICT = 0,   // unpaired surrogates and values beyond Unicode are illegal
  CONV_LENIENT = 1,  // they pass, as U+FFFD or unchanged depending on the converter
};

enum ConversionResult {
  CONV_OK = 0,                // the whole source was converted
  CONV_SOURCE_EXHAUSTED = 1,  // the source ends inside a sequence or surrogate pair
  CONV_TARGET_EXHAUSTED = 2,  // the target is too small
  CONV_SOURCE_ILLEGAL = 3,    // the source holds an illegal sequence or value
};

// Continuation bytes after each lead byte; what remains to subtract after a
// sequence of 1 to 6 bytes has been accumulated; the lead-byte mark by length.
extern const char trailingBytesForUTF8[256];
extern const unsigned int offsetsFromUTF8[6];
extern const unsigned char firstByteMark[7];

// Each converter takes byte counts; UTF-16 units are 16-bit and UTF-32 units
// 32-bit, in the machine's byte order. Only whole units of the source are
// read. A caller that wants the text converts a terminating zero unit along
// with it.
ConversionResult ConvertUTF32toUTF16(const char* source, int sourceBytes, char* target,
                                     int targetBytes, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const char* source, int sourceBytes, char* target,
                                     int targetBytes, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF16(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const char* source, int sourceBytes, char* target,
                                    int targetBytes, ConversionFlags flags);

// Whether the `length` bytes (1 to 4) form one legal UTF-8 sequence.
bool isLegalUTF8(const unsigned char* source, int length);
// Whether the sequence at `source`, its length taken from its lead byte,
// fits before `end` and is legal.
bool isLegalUTF8Sequence(const unsigned char* source, const unsigned char* end);
// Whether the text is a run of legal sequences ending exactly at `length`
// bytes; a length of 0 means strlen.
bool isLegalUTF8String(const char* text, int length);
// One step through UTF-8 text, by the rules of well-formed sequences: what
// the bytes at `text` (`length` of them, at least one) begin with.
enum Utf8StepKind {
  UTF8_CHARACTER,  // a well-formed character of `length` bytes (1 to 4)
  // The maximal subpart of an ill-formed sequence (1 to 3 bytes): the bytes
  // that one U+FFFD stands for; the byte after them starts the next step.
  UTF8_ILL_FORMED,
  // The beginning of a well-formed character that the end of the text cuts
  // off (1 to 3 bytes, reaching the end).
  UTF8_CUT,
};
struct Utf8Step {
  Utf8StepKind kind;
  size_t length;
};
Utf8Step Utf8Next(const char* text, size_t length);
// How many bytes at the end of the `length` bytes at `text` begin a
// character that the end cuts off (0 to 3): what a reader of a stream keeps
// for the next read.
size_t Utf8CutTail(const char* text, size_t length);
// The UTF-8 of U+FFFD, which stands for each ill-formed sequence.
extern const char kUtf8Replacement[4];

// The length of the UTF-8 byte-order mark the `length` bytes of `text` begin
// with: 3, or 0 without one.
size_t Utf8BomLength(const char* text, size_t length);

// Strict UTF-8 to code points; "" for anything that is not legal UTF-8.
std::wstring Utf8ToWStr(const char* text);
// Code points to UTF-8; "" when an element is a surrogate or above U+10FFFF.
std::string WStrToUtf8(const wchar_t* text);

// Through the multibyte conversion of the locale named by "LANG". The
// process locale is shared, so these two are serialised against each other.
std::wstring StrToWStr(const char* text);
std::string WStrToStr(const wchar_t* text);

// Converts `in` from the character set `from` to `to` through iconv into the
// cleared area `out`; the converter's count of non-reversible conversions, or
// -1 on any failure.
int code_convert(char* from, char* to, char* in, size_t inLength, char* out, size_t outLength);
// UTF-8 and GBK; the input comes back unchanged when it does not convert.
std::string Utf8ToGBK(const char* text);
std::string GBKToUtf8(const char* text);
std::wstring GBKToWStr(const char* text);
std::string WStrToGBK(const wchar_t* text);
