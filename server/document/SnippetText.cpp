#include "SnippetText.h"

#include <vector>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// What a backslash escapes: in text, and in a choice's options.
bool IsEscape(char c) { return c == '$' || c == '}' || c == '\\'; }
bool IsChoiceEscape(char c) { return IsEscape(c) || c == ',' || c == '|'; }
bool IsNameStart(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One past the tab stop number or variable name that begins at `at`; `at`
// itself when none begins there.
size_t IdEnd(std::string_view s, size_t at, bool& number) {
  size_t end = at;
  if (end < s.size() && IsDigit(s[end])) {
    number = true;
    while (end < s.size() && IsDigit(s[end])) ++end;
  } else if (end < s.size() && IsNameStart(s[end])) {
    number = false;
    while (end < s.size() && (IsNameStart(s[end]) || IsDigit(s[end]))) ++end;
  }
  return end;
}

// A choice's options from `at` (just after «${1|»): the first option, its
// escapes undone, into `out`; one past the closing «|}», or 0 when the
// choice is not closed.
size_t ReadChoice(std::string_view s, size_t at, std::string& out) {
  const size_t kept = out.size();
  bool first = true;
  for (size_t i = at; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size() && IsChoiceEscape(s[i + 1])) {
      if (first) out += s[i + 1];
      ++i;
    } else if (c == ',') {
      first = false;
    } else if (c == '|') {
      if (i + 1 < s.size() && s[i + 1] == '}') return i + 2;
      break;
    } else if (first) {
      out += c;
    }
  }
  out.resize(kept);
  return 0;
}

}  // namespace

std::string SnippetToPlainText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // The placeholders opened («${1:») and not yet closed: where their text
  // begins in `out` and their opener in `s`.
  struct Open {
    size_t outAt;
    size_t begin, end;
  };
  std::vector<Open> open;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\' && i + 1 < s.size() && IsEscape(s[i + 1])) {
      out += s[i + 1];
      i += 2;
      continue;
    }
    if (c == '}' && !open.empty()) {
      open.pop_back();
      ++i;
      continue;
    }
    if (c == '$') {
      bool number = false;
      size_t end = IdEnd(s, i + 1, number);
      if (end > i + 1) {  // «$1», «$name»
        i = end;
        continue;
      }
      if (i + 1 < s.size() && s[i + 1] == '{') {
        end = IdEnd(s, i + 2, number);
        if (end > i + 2 && end < s.size()) {
          if (s[end] == '}') {  // «${1}»
            i = end + 1;
            continue;
          }
          if (s[end] == ':') {  // «${1:», the placeholder's text follows
            open.push_back({out.size(), i, end + 1});
            i = end + 1;
            continue;
          }
          if (s[end] == '|' && number) {
            if (size_t after = ReadChoice(s, end + 1, out)) {
              i = after;
              continue;
            }
          }
        }
      }
    }
    out += c;
    ++i;
  }
  if (open.empty()) return out;
  // Openers never closed were text: put them back where they stood.
  std::string whole;
  whole.reserve(s.size());
  size_t from = 0;
  for (const Open& o : open) {
    whole.append(out, from, o.outAt - from);
    whole.append(s.substr(o.begin, o.end - o.begin));
    from = o.outAt;
  }
  whole.append(out, from, std::string::npos);
  return whole;
}
