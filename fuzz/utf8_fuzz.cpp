// UTF-8 round trips: what Utf8ToWStr accepts must come back byte for byte
// through WStrToUtf8, it must accept exactly the legal UTF-8 texts, and the
// UTF-16 and UTF-32 converters must agree with it and stay inside their
// buffers on any input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ConvertString.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string cString(text.c_str());  // up to the first NUL, as the callers pass it

  std::wstring wide = Utf8ToWStr(cString.c_str());
  bool legal = isLegalUTF8String(cString.c_str(), static_cast<int>(cString.size()));
  Check(wide.empty() == (cString.empty() || !legal));
  if (!wide.empty()) Check(WStrToUtf8(wide.c_str()) == cString);

  // Any wide text: encodes to legal UTF-8 or to nothing.
  if (size >= sizeof(wchar_t)) {
    std::vector<wchar_t> units(size / sizeof(wchar_t) + 1, L'\0');
    std::memcpy(units.data(), data, (size / sizeof(wchar_t)) * sizeof(wchar_t));
    std::string utf8 = WStrToUtf8(units.data());
    Check(isLegalUTF8String(utf8.c_str(), static_cast<int>(utf8.size())));
    if (!utf8.empty()) Check(Utf8ToWStr(utf8.c_str()) == std::wstring(units.data()));
  }

  // A legal text goes UTF-8 -> UTF-16 -> UTF-8 unchanged, terminator included.
  if (legal) {
    int bytes = static_cast<int>(cString.size() + 1);
    std::vector<char> utf16(2 * static_cast<size_t>(bytes));
    Check(ConvertUTF8toUTF16(cString.c_str(), bytes, utf16.data(), static_cast<int>(utf16.size()),
                             CONV_STRICT) == CONV_OK);
    size_t units = 0;
    while (utf16[2 * units] || utf16[2 * units + 1]) ++units;
    std::vector<char> back(static_cast<size_t>(bytes));
    Check(ConvertUTF16toUTF8(utf16.data(), static_cast<int>(2 * (units + 1)), back.data(), bytes,
                             CONV_STRICT) == CONV_OK);
    Check(std::memcmp(back.data(), cString.c_str(), static_cast<size_t>(bytes)) == 0);
  }

  // Every converter in both modes, on the raw bytes, into a short target and
  // into one large enough for any result.
  for (ConversionFlags flags : {CONV_STRICT, CONV_LENIENT}) {
    for (size_t room : {size / 3 + 1, 4 * size + 4}) {
      std::vector<char> small(room);
      ConvertUTF8toUTF16(text.data(), static_cast<int>(size), small.data(),
                         static_cast<int>(small.size()), flags);
      ConvertUTF8toUTF32(text.data(), static_cast<int>(size), small.data(),
                         static_cast<int>(small.size()), flags);
      ConvertUTF16toUTF8(text.data(), static_cast<int>(size), small.data(),
                         static_cast<int>(small.size()), flags);
      ConvertUTF16toUTF32(text.data(), static_cast<int>(size), small.data(),
                          static_cast<int>(small.size()), flags);
      ConvertUTF32toUTF8(text.data(), static_cast<int>(size), small.data(),
                         static_cast<int>(small.size()), flags);
      ConvertUTF32toUTF16(text.data(), static_cast<int>(size), small.data(),
                          static_cast<int>(small.size()), flags);
    }
  }
  return 0;
}
