// URL percent-encoding of byte strings.
#pragma once

#include <string>

// "+" becomes a blank; "%" and two hexadecimal digits become that byte;
// a "%" without two digits after it is copied. The result ends at the first
// NUL it contains, so "%00" cuts it.
std::string urldecode(const char* text);
// Unreserved bytes (letters, digits, "-", ".", "_", "~") are copied; every
// other byte becomes "%" and two upper-case hexadecimal digits.
std::string urlencode(const char* text);
