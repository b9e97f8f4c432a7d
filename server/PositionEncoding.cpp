#include "PositionEncoding.h"

namespace PositionEncoding {

namespace {

// Length of the valid UTF-8 sequence at p (at most avail bytes), 0 when the
// bytes there form none.  Overlong forms, surrogates and values above
// U+10FFFF are not valid.
int Utf8SequenceLength(const unsigned char* p, size_t avail, unsigned& cp) {
    unsigned char b = p[0];
    int n;
    if (b < 0x80) { cp = b; return 1; }
    if (b < 0xC2) return 0;
    if (b < 0xE0) { n = 2; cp = b & 0x1F; }
    else if (b < 0xF0) { n = 3; cp = b & 0x0F; }
    else if (b < 0xF5) { n = 4; cp = b & 0x07; }
    else return 0;
    if ((size_t)n > avail) return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return n;
}

}  // namespace

int ByteColumnToUtf16(const char* line, size_t lineLen, int byteCol) {
    if (byteCol <= 0 || !line) return 0;
    size_t limit = (size_t)byteCol < lineLen ? (size_t)byteCol : lineLen;
    const unsigned char* p = (const unsigned char*)line;
    size_t pos = 0;
    int units = 0;
    while (pos < limit) {
        unsigned cp = 0;
        int n = Utf8SequenceLength(p + pos, lineLen - pos, cp);
        if (n == 0) { units += 1; pos += 1; continue; }
        units += cp >= 0x10000 ? 2 : 1;
        pos += n;
    }
    return units;
}

int Utf16ToCodePointIndex(const std::wstring& line, int utf16Col) {
    if (utf16Col <= 0) return 0;
    int units = 0;
    size_t i = 0;
    while (i < line.size() && units < utf16Col) {
        units += (unsigned)line[i] >= 0x10000 ? 2 : 1;
        ++i;
    }
    return (int)i;
}

LineTable::LineTable(const char* text, size_t len) : m_text(text), m_len(len) {
    size_t start = 0;
    if (len > 2 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
        (unsigned char)text[2] == 0xBF)
        start = 3;
    for (size_t i = start; i < len; ++i) {
        if (text[i] != '\n') continue;
        size_t end = i;
        if (end > start && text[end - 1] == '\r') --end;
        m_starts.push_back(start);
        m_ends.push_back(end);
        start = i + 1;
    }
    m_starts.push_back(start);
    m_ends.push_back(len);
}

int LineTable::ToUtf16(int line, int byteCol) const {
    if (line < 0 || line >= LineCount()) return 0;
    size_t s = m_starts[line];
    return ByteColumnToUtf16(m_text + s, m_ends[line] - s, byteCol);
}

}  // namespace PositionEncoding
