// The output lines of the formatter, the placing of one token with the
// comments and kept line breaks before it, the copying of comments, and the
// fallback that copies the rest of the text unchanged.

#include <cstring>

#include "CompileFormat.h"
#include "LexerTables.h"

using namespace OrvaneLexer;

namespace {

// A line break at p (CR LF, LF or CR) and its length; 0 when there is none.
size_t LineBreakAt(const char* p, const char* end) {
  if (p >= end) return 0;
  if (*p == '\r') return p + 1 < end && p[1] == '\n' ? 2 : 1;
  return *p == '\n' ? 1 : 0;
}

// The first byte at or after p that is a line break, or end.
const char* NextLineBreak(const char* p, const char* end) {
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

void CompileFormat::PushLine(int c, bool reuse) {
  // A line that holds only its indentation is as empty as a blank one: a
  // line break kept after it must not stack another such line, which the
  // next format would read as one more line break.
  if (reuse && !m_lines->empty() && m_lines->back().find_first_not_of('\t') == std::string::npos)
    m_lines->back().clear();
  else
    m_lines->emplace_back();
  m_lineClosed = false;
  m_afterWord = false;
  InsertIndent(c);
}

std::string& CompileFormat::GetLastLine() {
  if (m_lines->empty()) m_lines->emplace_back();
  return m_lines->back();
}

void CompileFormat::InsertIndent(int c) {
  if (c > 0) GetLastLine().append(static_cast<size_t>(c), '\t');
}

void CompileFormat::Append(const char* text) { Append(text, strlen(text)); }

void CompileFormat::Append(const char* text, size_t len) {
  if (m_lineClosed) {
    // The line ends in a line comment: go on below it, at its level; a
    // blank that would begin that line is left out.
    const std::string& closed = GetLastLine();
    const size_t level = closed.find_first_not_of('\t');
    PushLine(static_cast<int>(level == std::string::npos ? closed.size() : level));
    if (len == 1 && *text == ' ') return;
  }
  GetLastLine().append(text, len);
  m_afterWord = false;
}

bool CompileFormat::TokenIsWordLike(COMPILE_STATE code) const {
  return code == CS_WORD || code == CS_CHAR || code == CS_STRING ||
         CheckCommand(m_token, static_cast<size_t>(m_tokenLen)) != CS_WORD;
}

void CompileFormat::AppendToken(COMPILE_STATE code) {
  Append(m_token, static_cast<size_t>(m_tokenLen));
  m_afterWord = TokenIsWordLike(code);
  m_afterInteger = code == CS_WORD && CheckNum() == 1;
}

bool CompileFormat::HasPlace(COMPILE_STATE code) const {
  if (!m_afterWord) return true;
  // Written directly after a word, keyword or literal these would be read
  // back as part of it (a word takes "!", "~" and "'"), or would run two
  // operands together: «x = 1» and «y = 2;» on the next line. A "."
  // after a decimal integer would be read back as its decimal point.
  if (code == CS_DOT) return !m_afterInteger;
  return !TokenIsWordLike(code) && code != CS_NOT && code != CS_BIT_NOT;
}

bool CompileFormat::AppendNext(COMPILE_STATE e, int c) {
  // Decided before anything is consumed: a token without a place leaves
  // the comments and line breaks before it to the fallback, and neither a
  // kept line break nor a comment gives a second operand in a row a place,
  // or the next format, which sees them laid out, would decide otherwise.
  const COMPILE_STATE next = CheckCommandNoNotes(c);
  if (next != e || !HasPlace(next)) return false;
  const bool keepLines = m_gap >= KEEP_LINE_GAP;
  for (;;) {
    m_reportNewLine = keepLines;
    const COMPILE_STATE code = ReadCommand(false);
    m_reportNewLine = true;
    m_token[m_tokenLen] = '\0';
    switch (code) {
      case CS_NEW_LINE:
        PushLine(c, true);
        continue;
      case CS_NOTE:
        AppendNote();
        PushLine(c, true);
        continue;
      case CS_MUL_NOTE_LINE:
        AppendMulNote();
        continue;
      case CS_MUL_NOTE:
        if (keepLines)
          AppendNotesMulLine(c);
        else
          AppendMulNote();
        continue;
      default:
        break;
    }
    AppendToken(code);
    return true;
  }
}

void CompileFormat::AppendNote() {
  const char* end = CommentEnd(m_start);
  Append(m_start, static_cast<size_t>(end - m_start));
  m_cur = end + LineBreakAt(end, m_end);
  m_lineClosed = true;
}

void CompileFormat::AppendMulNote() {
  const char* end = CommentEnd(m_start);
  std::string joined;
  for (const char* p = m_start; p < end;) {
    const size_t lineBreak = LineBreakAt(p, end);
    if (lineBreak == 0) {
      joined += *p++;
      continue;
    }
    p += lineBreak;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // The words on either side of the line break stay apart: a blank takes
    // its place unless one ends the line already. (A "*" that ended a line
    // and a "/" that began the next would otherwise close the comment.)
    if (joined.back() != ' ' && joined.back() != '\t') joined += ' ';
  }
  Append(joined);
  m_cur = end;
}

void CompileFormat::AppendNotesMulLine(int c) {
  const char* end = CommentEnd(m_start);
  const char* p = m_start;
  const char* lineEnd = NextLineBreak(p, end);
  Append(p, static_cast<size_t>(lineEnd - p));
  while (lineEnd < end) {
    p = lineEnd + LineBreakAt(lineEnd, end);
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    lineEnd = NextLineBreak(p, end);
    // A comment left open runs to the end of the text: a line break there
    // makes no line, or every format would add one.
    if (p == m_end) break;
    PushLine(c);
    Append(p, static_cast<size_t>(lineEnd - p));
  }
  m_cur = end;
  const bool closed = end - m_start >= 4 && end[-2] == '*' && end[-1] == '/';
  if (!closed) m_openNoteLines = m_lines->size();
}

void CompileFormat::AppendAllNote(COMPILE_STATE code, int c, bool join) {
  if (code == CS_NOTE)
    AppendNote();
  else if (code == CS_MUL_NOTE_LINE || join)
    AppendMulNote();
  else
    AppendNotesMulLine(c);
}

bool CompileFormat::CheckAppendLastNote(int c) {
  m_reportNewLine = true;
  const COMPILE_STATE code = ReadCommand(false);
  m_token[m_tokenLen] = '\0';
  switch (code) {
    case CS_END:
    case CS_NEW_LINE:
      break;
    case CS_NOTE:
    case CS_MUL_NOTE_LINE:
    case CS_MUL_NOTE:
      Append("\t");
      AppendAllNote(code, c, false);
      break;
    default:
      m_cur = m_start;
      break;
  }
  return true;
}

void CompileFormat::FormatError() {
  const char* p = m_cur;
  while (p < m_end && IsBlank(*p)) ++p;
  // Line by line whatever the line ends; a text that ends in a line break
  // makes no empty line after it.
  while (p < m_end) {
    const char* lineEnd = NextLineBreak(p, m_end);
    m_lines->emplace_back(p, static_cast<size_t>(lineEnd - p));
    p = lineEnd + LineBreakAt(lineEnd, m_end);
  }
  m_cur = m_end;
  m_lineClosed = false;
  m_afterWord = false;
}
