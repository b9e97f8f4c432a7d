#include "WordAtCursor.h"

#include <utility>
#include <vector>

#include "ConvertString.h"

namespace WordAtCursor {

namespace {

// Blanks and the operators: they end every scan.
bool IsBaseStop(wchar_t ch) {
  switch (ch) {
    case L'\t':
    case L'\n':
    case L' ':
    case L'!':
    case L'%':
    case L'&':
    case L'*':
    case L'+':
    case L',':
    case L'-':
    case L'/':
    case L';':
    case L'<':
    case L'=':
    case L'>':
    case L'[':
    case L']':
    case L'^':
    case L'~':
    case L'|':
      return true;
    default:
      return false;
  }
}

bool IsBrace(wchar_t ch) { return ch == L'{' || ch == L'}'; }
bool IsParen(wchar_t ch) { return ch == L'(' || ch == L')'; }

// Stops of the word scans, apart from what they treat on their own (":" in
// both, "." leftward and "(" rightward).
bool IsWordStop(wchar_t ch) { return IsBaseStop(ch) || IsBrace(ch) || IsParen(ch) || ch == L'.'; }
// The expression before the cursor: a dotted chain.
bool IsExpressionStop(wchar_t ch) {
  return IsBaseStop(ch) || IsBrace(ch) || IsParen(ch) || ch == L':';
}
// The module name in front of "::": colons pass.
bool IsModuleNameStop(wchar_t ch) {
  return IsBaseStop(ch) || IsBrace(ch) || IsParen(ch) || ch == L'.';
}

// UTF-8 of the elements [from, to) of the line.  A line may hold NUL
// characters, which end a C string, so the text is converted piece by piece.
std::string Text(std::wstring_view line, int from, int to) {
  std::string out;
  if (from < 0) from = 0;
  if (to > (int)line.size()) to = (int)line.size();
  while (from < to) {
    int end = from;
    while (end < to && line[end] != L'\0') ++end;
    if (end > from) out += WStrToUtf8(std::wstring(line.substr(from, end - from)).c_str());
    if (end < to) out += '\0';
    from = end + 1;
  }
  return out;
}

int Clamp(std::wstring_view line, int cursor) {
  if (cursor < 0) return 0;
  return cursor > (int)line.size() ? (int)line.size() : cursor;
}

// Where a run ends that reaches leftward from `from` over every character
// `isStop` passes: the index after the first stop, or 0.
int RunStart(std::wstring_view line, int from, bool (*isStop)(wchar_t)) {
  for (int i = from; i >= 0; --i)
    if (isStop(line[i])) return i + 1;
  return 0;
}

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

// A character of a declared name: letters, digits and "_", and every code
// point outside ASCII, as the word scans and the analyzer read a name.
bool IsNameChar(wchar_t ch) {
  return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
         ch == L'_' || ch > 0x7F;
}

// Whether `word` stands in the line at `at`.
bool ReadsAt(std::wstring_view line, int at, std::wstring_view word) {
  return at >= 0 && at + word.size() <= line.size() && line.substr(at, word.size()) == word;
}

const wchar_t* const kDeclareKw[] = {L"class", L"module", L"function", L"var"};
const WORD_TYPE kDeclareType[] = {WT_DECL_CLASS, WT_DECL_MODULE, WT_DECL_FUNCTION, WT_DECL_VAR};

// A name declared by the line's first word, when the cursor is on it or
// right behind it.
bool DeclaredName(std::wstring_view line, int cursor, std::string& word, WORD_TYPE& type) {
  const int n = (int)line.size();
  int first = 0;
  while (first < n && IsBlank(line[first])) ++first;
  for (size_t k = 0; k < sizeof kDeclareKw / sizeof kDeclareKw[0]; ++k) {
    std::wstring_view keyword = kDeclareKw[k];
    if (!ReadsAt(line, first, keyword)) continue;
    int s = first + (int)keyword.size();
    if (s < n && !IsBlank(line[s])) continue;
    while (s < n && IsBlank(line[s])) ++s;
    int e = s;
    while (e < n && IsNameChar(line[e])) ++e;
    if (s <= cursor && cursor <= e) {
      word = Text(line, s, e);
      type = kDeclareType[k];
      return true;
    }
  }
  return false;
}

// Left of `start`, past blanks (never below index 3), the line reads
// `keyword`; the blank right before `start` is required.
bool KeywordBefore(std::wstring_view line, int start, std::wstring_view keyword) {
  if (start < 1 || line[start - 1] != L' ') return false;
  int j = start - 2;
  while (j >= 3 && line[j] == L' ') --j;
  if (j < 3) return false;
  return ReadsAt(line, j + 1 - (int)keyword.size(), keyword);
}

// The string and character literals that close before `end`, as the
// analyzer's lexer reads them: each as the indexes of its opening and its
// closing quote, left to right.  In a string a backslash takes the character
// after it along; a character literal holds one character, or a backslash
// and the one after it.  A literal still open at `end` holds the rest.
std::vector<std::pair<int, int>> Literals(std::wstring_view line, int end) {
  std::vector<std::pair<int, int>> found;
  for (int i = 0; i < end; ++i) {
    const wchar_t quote = line[i];
    if (quote != L'"' && quote != L'\'') continue;
    int j = i + 1;
    if (quote == L'"') {
      while (j < end && line[j] != L'"') j += line[j] == L'\\' ? 2 : 1;
    } else if (j < end) {
      j += line[j] == L'\\' ? 2 : 1;
    }
    if (j >= end) break;
    // A character literal left open: the text after its character is read on.
    if (line[j] != quote) {
      i = j - 1;
      continue;
    }
    found.emplace_back(i, j);
    i = j;
  }
  return found;
}

}  // namespace

std::string Word(std::wstring_view line, int cursor, WORD_TYPE& type) {
  type = WT_WORD;
  const int n = (int)line.size();
  const int c = Clamp(line, cursor);
  std::string word;
  if (DeclaredName(line, c, word, type)) return word;

  // Leftward: a "." makes a member wherever it stands («M::v.x» is a member
  // of module M's variable); "::" alone, a module member.
  int start = 0;
  for (int i = c - 1; i >= 0; --i) {
    wchar_t ch = line[i];
    if (ch == L'.') {
      type = WT_MEMBER;
    } else if (ch == L':' && i >= 2 && line[i - 1] == L':') {
      if (type != WT_MEMBER) type = WT_MODULE_MEMBER;
      --i;  // past both colons
    } else if (ch == L':' || IsWordStop(ch)) {
      start = i + 1;
      break;
    }
  }

  // Rightward: never over "." or "::".
  int end = n;
  for (int i = c; i < n; ++i) {
    wchar_t ch = line[i];
    if (ch == L'(') {
      type = type == WT_MEMBER          ? WT_MEMBER_CALL
             : type == WT_MODULE_MEMBER ? WT_MODULE_CALL
                                        : WT_CALL;
      // "new" only counts with at least index 3 left to look at, so a "new"
      // at the start of its line is not seen; it need not be a whole word.
      if (start >= 4 && KeywordBefore(line, start, L"new"))
        type = type == WT_MODULE_CALL ? WT_NEW_MODULE_CLASS : WT_NEW_CLASS;
      return Text(line, start, i);
    }
    if (ch == L':' && i + 2 < n && line[i + 1] == L':') {
      type = WT_MODULE_NAME;
      return Text(line, start, i);
    }
    if (ch == L':' || IsWordStop(ch)) {
      end = i;
      break;
    }
  }
  if ((type == WT_WORD || type == WT_MODULE_MEMBER) && start >= 8 &&
      KeywordBefore(line, start, L"extends"))
    type = type == WT_WORD ? WT_NEW_CLASS : WT_NEW_MODULE_CLASS;
  return Text(line, start, end);
}

std::string Before(std::wstring_view line, int cursor, int n) {
  const int c = Clamp(line, cursor);
  if (n < 0 || c < n) return "";
  return Text(line, c - n, c);
}

std::string Expression(std::wstring_view line, int cursor) {
  const int c = Clamp(line, cursor);
  return Text(line, RunStart(line, c - 1, IsExpressionStop), c);
}

DottedText DottedExpression(std::wstring_view line, int cursor) {
  DottedText out;
  const int c = Clamp(line, cursor);
  const int last = c - 1;  // the typed "." is left out
  int depth = 0;
  int close = -1;  // the ")" of the outermost call closed before the "."
  // A literal is one piece of the chain: its brackets, dots and colons are
  // its text («s.find("a(").»).
  const std::vector<std::pair<int, int>> literals = Literals(line, last);
  size_t left = literals.size();  // the literals not passed yet
  for (int i = c - 1; i >= 0; --i) {
    wchar_t ch = line[i];
    if (left > 0 && literals[left - 1].second == i) {
      i = literals[--left].first;
      continue;
    }
    if (ch == L')') {
      if (depth++ == 0) close = i;
    } else if (ch == L'(') {
      // Not closed before the ".": it opens an argument list or a
      // parenthesised expression («print(x.», «if (x.»), and the object is
      // what stands after it.
      if (depth == 0) {
        out.names = Text(line, i + 1, last);
        return out;
      }
      if (--depth > 0) continue;
      // Closed before the ".": a call, whose result the names after it
      // start from («f(x).y.»).
      out.call = true;
      out.names = Text(line, close + 2, last);
      const int name = NameStart(line, i);
      out.function = Text(line, name, i);
      // «M::f(x).»: the function of module M; only a "::" right before the
      // called name says so («M::f(x).g(1).» calls no function of M).
      if (!out.function.empty() && name >= 2 && line[name - 1] == L':' && line[name - 2] == L':')
        out.module = ModuleName(line, name);
      return out;
    } else if (depth == 0 && IsExpressionStop(ch)) {
      out.names = Text(line, i + 1, last);
      // «M::v.x.»: the chain starts at a variable of module M.
      if (ch == L':' && i >= 1 && line[i - 1] == L':') out.module = ModuleName(line, i + 1);
      return out;
    }
  }
  out.names = Text(line, 0, last);
  return out;
}

int NameStart(std::wstring_view line, int cursor) {
  int start = Clamp(line, cursor);
  while (start > 0 && !IsWordStop(line[start - 1]) && line[start - 1] != L':') --start;
  return start;
}

std::string ModuleName(std::wstring_view line, int cursor) {
  const int c = Clamp(line, cursor);
  return Text(line, RunStart(line, c - 2, IsModuleNameStop), c - 2);
}

}  // namespace WordAtCursor
