#include "HoverPlainText.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

const std::string_view kFence = "```";

}  // namespace

namespace HoverCard {

void ToPlainText(Hover& hover) {
  const std::string& card = hover.contents.value;
  std::string plain;
  plain.reserve(card.size());
  // As in markdown, a fence opens with a line that begins with "```" and
  // closes only with a line of "```" alone: what stands between is text.
  bool inFence = false;
  bool first = true;
  for (size_t start = 0; start <= card.size();) {
    size_t end = card.find('\n', start);
    if (end == std::string::npos) end = card.size();
    const std::string_view line(card.data() + start, end - start);
    const bool fence = inFence ? line == kFence : line.substr(0, kFence.size()) == kFence;
    if (fence) {
      inFence = !inFence;
    } else {
      if (!first) plain += '\n';
      plain.append(line.data(), line.size());
      first = false;
    }
    start = end + 1;
  }
  hover.contents.kind = "plaintext";
  hover.contents.value = std::move(plain);
}

}  // namespace HoverCard
