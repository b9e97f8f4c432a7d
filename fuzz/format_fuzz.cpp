// Takes arbitrary bytes as a document's text and formats it as the server
// does: the edits must replace whole lines, stay inside the text and be
// applicable by a strict client, and formatting the text they give must
// give it again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ClientEdits.h"
#include "CodeFile.h"

namespace {

// The client's text after one formatting request on `text`.
std::string FormatOnce(CodeFile& file, const std::string& text) {
  file.Init(text.data(), text.size(), 1);
  std::vector<TextEdit> edits;
  file.Foramt(edits);
  std::string joined;
  for (size_t i = 0; i < edits.size(); ++i) {
    const TextEdit& e = edits[i];
    if (e.range.start.character != 0) abort();
    if (e.range.start.line != static_cast<int>(i)) abort();
    if (!e.newText.empty() && e.newText.compare(e.newText.size() - 2, 2, "\r\n") != 0) abort();
    joined += e.newText;
  }
  std::string formatted = text;
  if (!ClientEdits::Apply(formatted, edits)) abort();
  if (formatted != joined) abort();
  return formatted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CodeFile* file = new CodeFile();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string once = FormatOnce(*file, text);
  if (FormatOnce(*file, once) != once) abort();
  return 0;
}
