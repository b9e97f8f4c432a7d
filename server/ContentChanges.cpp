#include "ContentChanges.h"

#include <utility>

#include "LineEnds.h"
#include "PositionEncoding.h"

std::string ApplyContentChanges(const std::string& current,
                                std::vector<TextDocumentContentChangeEvent>& changes) {
  std::string text;
  // Until a change gives a text, the document's own is the one changed; it
  // is copied only when a range is applied to it.
  bool unchanged = true;
  for (TextDocumentContentChangeEvent& change : changes) {
    if (!change.hasRange) {
      text = std::move(change.text);
      unchanged = false;
      continue;
    }
    if (unchanged) {
      text = current;
      unchanged = false;
    }
    // The lines are the client's: a lone CR ends one. The table reads a
    // copy with each lone CR as a line feed (byte for byte, so every offset
    // stays); the text keeps the client's line ends, which formatting writes.
    std::string lineFeeds;
    const std::string* read = &text;
    if (HasLoneCr(text)) {
      lineFeeds = text;
      LoneCrToLf(lineFeeds);
      read = &lineFeeds;
    }
    const PositionEncoding::LineTable lines(read->data(), read->size());
    size_t from = lines.Utf16ToOffset(change.range.start.line, change.range.start.character);
    size_t to = lines.Utf16ToOffset(change.range.end.line, change.range.end.character);
    if (to < from) std::swap(from, to);
    text.replace(from, to - from, change.text);
  }
  if (unchanged) return current;
  return text;
}
