// Takes arbitrary bytes as a document's text and asks hover and
// go-to-definition at positions all over it, outside it and between the two
// units of a surrogate pair: nothing may fail or hang (a class that extends
// itself, a chain through nothing), every card has its frame and every place
// lies on a line with its start before its end.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "OVLanguageServer.h"
#include "OVWorkSpace.h"
#include "PublishDiagnostics.h"

namespace {

// Positions asked per input, spread over the lines and their columns.
const int kPositions = 48;

void Ask(OVWorkSpace& ws, const std::string& uri, int line, int character) {
  TextDocumentPositionParams params;
  params.uri = uri;
  params.position = Position{line, character};
  Hover hover;
  if (ws.OnTextDocumentHover(params, hover) && hover.contents.value.compare(0, 1, "@") != 0)
    abort();
  std::vector<Location> locations;
  ws.OnTextDocumentDefinition(params, locations);
  for (const Location& l : locations) {
    const Range& r = l.range;
    if (l.uri.empty() || r.start.line < 0 || r.start.line != r.end.line) abort();
    if (r.start.character < 0 || r.end.character < r.start.character) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A document of no file: its imports are looked for nowhere.
  static const std::string uri = "untitled:fuzz.ov";
  static OVWorkSpace* ws = [] {
    g_pServerOutput = fopen("/dev/null", "w");
    OVWorkSpace* made = new OVWorkSpace();
    RegisterWorkSpaceQuery(made);
    return made;
  }();
  textDocument::Publish(
      ws->OnTextDocumentDidOpen(uri, 1, std::string(reinterpret_cast<const char*>(data), size)));
  CodeFile* file = ws->GetCodeFile(uri, true);
  if (!file) abort();

  const int lines = (int)file->m_lines.size();
  Ask(*ws, uri, -1, 0);
  Ask(*ws, uri, lines, 0);
  Ask(*ws, uri, INT_MIN, INT_MAX);
  for (int k = 0; k < kPositions && lines > 0; ++k) {
    const int line = (int)((size_t)k * 7919 % (size_t)lines);
    const int units = file->m_lineTable.IndexToUtf16(line, INT_MAX);
    const int character =
        units == 0 ? k % 3 - 1 : (int)((size_t)k * 104729 % (size_t)(units + 3)) - 1;
    Ask(*ws, uri, line, character);
  }
  return 0;
}
