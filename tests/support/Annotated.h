// A test fixture written as one piece of source with its expectations marked
// in it: "^" marks the cursor and "[[" ... "]]" each expected range, so that a
// hover or definition case reads as one line:
//
//   Annotated a("function [[f]]() {}\nf^();");
//   a.text        "function f() {}\nf();"
//   a.cursor      line 1, byte 1, UTF-16 1
//   a.ranges[0]   line 0, bytes 9..10, UTF-16 9..10
//
// The marks are taken out of the text. Every place is given in the two counts
// the tests compare with: the analyzer's byte columns and the client's UTF-16
// columns. Lines end at LF, CRLF or a lone CR, as the client counts them; on
// line 0 of a text that begins with the byte-order mark the byte columns
// start after it and the UTF-16 columns count it, as the server does. The
// counting here is the client's own, written apart from the server's, so
// that a test compares two independent counts.
//
// Ranges may nest; they are listed in the order of their "[[". A text that
// needs "^", "[[" or "]]" of its own is written without this helper.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class Annotated {
 public:
  struct Place {
    int line = 0;
    int byte = 0;   // the analyzer's column
    int utf16 = 0;  // the client's "character"
  };
  struct Span {
    Place start, end;
  };

  explicit Annotated(const std::string& source) {
    std::vector<size_t> open;  // indexes into ranges of the "[[" not yet closed
    for (size_t i = 0; i < source.size();) {
      if (source[i] == '^') {
        EXPECT_FALSE(hasCursor) << "a second ^ in: " << source;
        hasCursor = true;
        cursor = Here();
        ++i;
      } else if (source.compare(i, 2, "[[") == 0) {
        open.push_back(ranges.size());
        ranges.push_back(Span{Here(), Place()});
        i += 2;
      } else if (source.compare(i, 2, "]]") == 0) {
        EXPECT_FALSE(open.empty()) << "a ]] without its [[ in: " << source;
        if (!open.empty()) {
          ranges[open.back()].end = Here();
          open.pop_back();
        }
        i += 2;
      } else {
        text += source[i++];
      }
    }
    EXPECT_TRUE(open.empty()) << "a [[ without its ]] in: " << source;
  }

  std::string text;  // the source without its marks
  bool hasCursor = false;
  Place cursor;
  std::vector<Span> ranges;

 private:
  // The place just after the text taken so far.
  Place Here() const {
    size_t start = 0;
    Place p;
    for (size_t i = 0; i < text.size(); ++i) {
      const bool lf = text[i] == '\n';
      const bool loneCr = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
      if (lf || loneCr) {
        ++p.line;
        start = i + 1;
      }
    }
    size_t end = text.size();
    // A mark at the start of the text is no byte column of the analyzer.
    const bool mark = p.line == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    p.byte = (int)(end - start) - (mark ? 3 : 0);
    p.utf16 = Utf16Units(text.data() + start, end - start);
    return p;
  }

  // UTF-16 units of a run of UTF-8 bytes: a character of four bytes counts
  // two, every other character one; a byte that begins no well-formed
  // character counts one.
  static int Utf16Units(const char* s, size_t n) {
    int units = 0;
    for (size_t i = 0; i < n;) {
      const unsigned char c = (unsigned char)s[i];
      size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
      bool ok = len > 0 && i + len <= n;
      for (size_t k = 1; ok && k < len; ++k) ok = ((unsigned char)s[i + k] >> 6) == 2;
      if (!ok) len = 1;
      units += ok && len == 4 ? 2 : 1;
      i += len;
    }
    return units;
  }
};
