// The plain text of any snippet stays inside it and never grows it; a text
// without "$" or "\" is its own plain text; an escaped text comes back as
// it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CompletionItems.h"
#include "SnippetText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string plain = SnippetToPlainText(text);
  if (plain.size() > text.size()) std::abort();
  if (text.find_first_of("$\\") == std::string::npos && plain != text) std::abort();
  if (SnippetToPlainText(SnippetEscape(text)) != text) std::abort();
  return 0;
}
