// Byte-string tools shared by every layer: replacing, number formatting,
// splitting, path manipulation. Everything works on bytes; UTF-8 passes
// through untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Every byte equal to `from` among the first `length` bytes becomes `to`.
void ReplaceChar(char* text, int length, char from, char to);

// `source` with the occurrences of `find` replaced from left to right, without
// overlap: all of them when `count` <= 0, otherwise the first `count`. With
// `ignoreCase` ASCII letters compare without case. An empty `find` returns
// `source` unchanged; a null `source` gives "".
std::string ReplaceString(const char* source, const char* find, const char* replacement, int count,
                          bool ignoreCase);

std::string IntToString(int value);                   // "%d"
std::string UIntToString(unsigned int value);         // "%u"
std::string LongToString(long long value);            // "%lld"
std::string ULongToString(unsigned long long value);  // "%llu"
std::string FloatToString(float value);               // "%g" of the value as double
std::string DoubleToString(double value);             // "%f", any magnitude

// Appends to `out` every piece of `text` between occurrences of `separator`,
// empty pieces included. Nothing is appended when either text is empty.
void SplitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& out);

// Whether `text` ends with the bytes of `tail` (an empty tail always).
bool EndsWith(const std::string& text, const char* tail);
// Whether `text` begins with the bytes of `prefix`, ASCII letters compared
// without case (an empty prefix always; a prefix longer than the text never).
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix);

// Paths: both "/" and "\\" separate.
// The text before the last separator; a trailing separator alone is dropped.
std::string FilePathToDirPath(std::string path);
// The text after the last separator.
std::string FilePathToFileName(std::string path);
// Lexical normalisation ("." dropped, ".." removing the previous component
// but never the root of an absolute path, empty components kept); a relative
// path that climbs above its start is resolved
// through Platform::AbsPath instead. "" for an empty path or one longer than
// 4096 characters.
std::string FilePathToAbsPath(const char* path);

// Searches that the C library lacks. They live in their own namespace so that
// the three-argument `strrchr` can never be mistaken for the C function.
namespace StringTools {

// First occurrence of `find`, ASCII letters compared without case. Null when
// either is null, `text` is empty or shorter than `find`; `text` when `find`
// is empty.
const char* stristr(const char* text, const char* find);
// First byte equal to `ch` once both have bit 0x20 cleared (bytes of 0x80 and
// above never match). When nothing matches: null, except that a `ch` that
// clears to 0 (NUL or blank) finds the terminating NUL.
const char* strichr(const char* text, int ch);
// Last occurrence of `find` starting at or before strlen(text) -
// strlen(find) - skip. A negative skip counts as 0.
const char* strrstr(const char* text, const char* find, int skip);
const char* strirstr(const char* text, const char* find, int skip);
// Last byte equal to `ch` at or before strlen(text) - skip - 1. A negative
// skip counts as 0.
const char* strrchr(const char* text, int ch, int skip);
const char* strirchr(const char* text, int ch, int skip);

}  // namespace StringTools
