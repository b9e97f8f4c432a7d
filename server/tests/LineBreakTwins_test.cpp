// One document written with three line breaks: LF, CR LF and a lone CR.
// The client counts a line the same way under each, so every range the
// server answers must be the same under each: the diagnostics, the places
// definition finds, and where hover finds a card and the card itself (its
// documentation split into lines as in the LF text), asked at every place of
// every line (and one past its end). The documents put names, error words,
// comments, strings and constructs that span lines at the ends of lines,
// where a CR stands right after them. A failure names the document and the
// line break, and shows the answers that differ.

#include <string>
#include <vector>

#include "CaseNames.h"
#include "EscapedText.h"
#include "LocationText.h"
#include "PublishDiagnostics.h"
#include "WithLineEnds.h"
#include "WorkSpaceFixture.h"

namespace {

struct TwinCase {
  const char* name;
  const char* text;  // written with LF
};
void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.name; }

const TwinCase kTwinCases[] = {
    {"names at line ends",
     "//A shape.\n"
     "class Shape\n"
     "{\n"
     "  var side\n"
     "  = 1;\n"
     "  function area\n"
     "  ()\n"
     "  {\n"
     "    return side * side;\n"
     "  }\n"
     "}\n"
     "class Square extends Shape\n"
     "{\n"
     "}\n"
     "module geo\n"
     "{\n"
     "  function make()\n"
     "  {\n"
     "    return new Square\n"
     "    ();\n"
     "  }\n"
     "}\n"
     "var total\n"
     "= 0;\n"
     "function f(a,\n"
     "           b)\n"
     "{\n"
     "  var s = new Shape\n"
     "  ();\n"
     "  total = s.area\n"
     "  () + a + b;\n"
     "  var m = geo::make\n"
     "  ();\n"
     "  return total\n"
     "  ;\n"
     "}\n"},
    {"names outside ASCII at line ends",
     "var größe\n"
     "= 1;\n"
     "class 書名\n"
     "{\n"
     "}\n"
     "function übersetze(wort)\n"
     "{\n"
     "  var b = new 書名\n"
     "  ();\n"
     "  return größe + wort\n"
     "  ;\n"
     "}\n"},
    {"errors at line ends",
     "var x = 1\n"
     "var y = x +\n"
     "const ;\n"
     "function g(\n"
     "{\n"
     "  y = 'ab'\n"
     "  z = 'a\n"
     "  w = \n"
     "}\n"
     "x = 2\n"
     "stray\n"
     "function k()\n"
     "{\n"
     "  var n = 1\n"
     "  n = n\n"
     "  return n\n"
     "  if (n\n"
     "}\n"
     "function k\n"
     "()\n"
     "{\n"
     "}\n"
     "var 1\n"
     ";\n"
     "const 2\n"
     "= 3;\n"
     "class Box\n"
     "wrong\n"
     "{\n"
     "}\n"
     "import\n"
     "const q = 'c\n"
     "class\n"
     "var\n"},
    {"comments",
     "// a note\n"
     "//\n"
     "/* a block\n"
     "   over lines */ var c = 1; // trailing\n"
     "var d = c; /* after */\n"
     "/**/\n"
     "function h() // the last word\n"
     "{\n"
     "  return d; /* open\n"
     "  to the end\n"},
    {"strings",
     "var s = \"one\";\n"
     "var t = \"two\n"
     "lines\";\n"
     "var u = s + t\n"
     "  + \"\\\"\";\n"
     "var open = \"never closed\n"
     "var v = u;\n"},
    {"constructs over lines",
     "class Point\n"
     "{\n"
     "  var x;\n"
     "  function move(dx,\n"
     "                dy)\n"
     "  {\n"
     "    if (dx > 0\n"
     "        && dy > 0)\n"
     "    {\n"
     "      x = x\n"
     "        + dx;\n"
     "    }\n"
     "    else\n"
     "    {\n"
     "      x = [1,\n"
     "           2][0];\n"
     "    }\n"
     "    return this\n"
     "      .x;\n"
     "  }\n"
     "}\n"
     "var p = new Point();\n"
     "var q = p.move(1,\n"
     "               2);\n"},
};

// Each line break the client may write.
const char* const kBreaks[] = {"\r\n", "\r"};

// The lines of a text written with LF.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

// UTF-16 units of a UTF-8 line.
int Utf16Length(const std::string& line) {
  int units = 0;
  for (unsigned char c : line) {
    if ((c & 0xC0) == 0x80) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

class LineBreakTwins : public WorkSpaceTest, public ::testing::WithParamInterface<TwinCase> {
 protected:
  // The answers about the open document, one line each (a failure shows
  // the lines that differ): its diagnostics, then definition and hover at
  // each place of each line.
  std::string Answers(const std::vector<std::string>& lines) {
    std::string out;
    CodeFile* file = File("a.ov");
    EXPECT_TRUE(file);
    if (!file) return out;
    for (const Diagnostic& d : ws->MakeDiagnostics(file, "").diagnostics)
      out += "diagnostic " + Place(d.range) + " " + d.message + "\n";
    for (int line = 0; line < (int)lines.size(); ++line) {
      for (int character = 0; character <= Utf16Length(lines[line]) + 1; ++character) {
        TextDocumentPositionParams params;
        params.uri = Uri("a.ov");
        params.position = Position{line, character};
        const std::string at = " at " + std::to_string(line) + ":" + std::to_string(character);
        std::vector<Location> locations;
        ws->OnTextDocumentDefinition(params, locations);
        for (const Location& l : locations)
          out += "definition" + at + " " + (l.uri == params.uri ? "" : l.uri + " ") +
                 Place(l.range) + "\n";
        Hover hover;
        if (ws->OnTextDocumentHover(params, hover))
          out += "hover" + at + (hover.hasRange ? " " + Place(hover.range) : "") + " " +
                 EscapedText(hover.contents.value) + "\n";
      }
    }
    return out;
  }

  static std::string Place(const Range& range) {
    std::string text = LocationText("", range);
    return text.substr(1, text.size() - 2);  // without the blank and the line end
  }
};

TEST_P(LineBreakTwins, EveryRangeIsTheSameWithEachLineBreak) {
  const std::string text = GetParam().text;
  const std::vector<std::string> lines = Lines(text);
  Open("a.ov", text);
  const std::string lf = Answers(lines);
  int version = 2;
  for (const char* lineBreak : kBreaks) {
    Change(Uri("a.ov"), WithLineEnds(text, lineBreak), version++);
    EXPECT_EQ(Answers(lines), lf) << (lineBreak[1] ? "CR LF" : "lone CR");
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, LineBreakTwins, ::testing::ValuesIn(kTwinCases),
                         CaseNames(kTwinCases, &TwinCase::name));

}  // namespace
