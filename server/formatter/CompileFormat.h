#pragma once

// The formatter of one document: re-prints the whole text in the house layout
// (one TAB per level, braces on lines of their own, operators spaced, one
// statement per line, comments kept) as a list of output lines.
//
// It is a token-stream re-printer, not a tree printer: its own tokenizer, a
// twin of the analyzer's lexer that gives the same COMPILE_STATE codes,
// feeds layout routines that walk the statement structure and append token
// texts to output lines. When a token fits no rule, everything from it on
// is copied unchanged (FormatError), so nothing is ever lost.
//
// Its output is stable: formatting its own output changes nothing, whatever
// the line ends of the text.
//
// The member functions live in files by concern:
//   CompileFormat.cpp              object, top-level loop, fallback
//   CompileFormatTokens.cpp        tokenizer twin, look-ahead and its gap
//   CompileFormatOutput.cpp        output lines, token placement, comments
//   CompileFormatDeclarations.cpp  import, function, class and module
//   CompileFormatStatements.cpp    blocks and statements
//   CompileFormatExpressions.cpp   expressions and simple statements

#include <cstddef>
#include <string>
#include <vector>

#include "Compile.h"

// The formatter's output: the lines of the formatted text in order, each
// without its line break (a string literal that spans lines keeps the line
// breaks of the text within its line).
using OutputLines = std::vector<std::string>;

class CompileFormat {
 public:
  // Two tokens this far apart or more (blanks, line breaks and comments
  // between them counted, see m_gap) keep the line break between them.
  static constexpr int KEEP_LINE_GAP = 128;

  // Data, in this order.
  const char* m_start = nullptr;  // first byte of the current token (of a comment: its "/")
  const char* m_cur = nullptr;    // read position
  const char* m_end = nullptr;    // one past the last byte of the text
  char* m_token = nullptr;        // the owning Compile's token buffer, shared
  int m_tokenLen = 0;             // bytes in the token buffer
  bool m_reportNewLine = true;    // the tokenizer reports line breaks as CS_NEW_LINE
  // Set by every look-ahead: the distance from the read position to the end
  // of the next significant token. Blanks and line breaks count no more than
  // the output puts there, so that formatting the output measures no less
  // where a break was kept and no more where one was dropped.
  int m_gap = 0;
  // Bytes of the line break that will end the output lines (Format's
  // `lineBreak`), which a kept line break costs.
  int m_lineBreakLen = 2;
  OutputLines* m_lines = nullptr;      // the output lines; the last is the current one
  COMPILE_STATE m_lastCode = CS_NONE;  // the terminator that ended the last expression
  // The owning analyzer. Its nesting depth, idle while no parse runs,
  // counts the levels of real nesting (blocks, brackets, statement bodies)
  // being laid out: past Compile::MAX_DEPTH, the analyzer's own bound, the
  // rest is copied unchanged.
  Compile* m_compile = nullptr;

  const char* m_text = nullptr;  // first byte of the text
  // The current output line ends in a line comment: whatever is appended
  // next goes onto a new line at the same level.
  bool m_lineClosed = false;
  // The last token placed is a word, a keyword or a literal, with only
  // comments or kept line breaks after it: a word, a literal, "!" or "~"
  // placed next would be a second operand in a row, or merge with it.
  bool m_afterWord = false;
  // With m_afterWord: that token is a decimal integer, which takes a "."
  // written directly after it («3.» is one token).
  bool m_afterInteger = false;
  // The output lines up to the last line of a block comment left open,
  // which takes the rest of the text; 0 when there is none. Lines pushed
  // after it (the blank line after a statement group, say) are dropped at
  // the end: the next format would read each as one more line of the
  // comment and push it again.
  size_t m_openNoteLines = 0;

  explicit CompileFormat(Compile* compile);
  CompileFormat(const CompileFormat&) = delete;
  CompileFormat& operator=(const CompileFormat&) = delete;

  // Fills `output` with the output lines of the text's len bytes. A
  // byte-order mark at the start is dropped; an empty text gives no lines.
  // `lineBreak` is the break that will end the output lines, the one the
  // document chose (CodeFile::Init): a kept line break costs its length.
  void Format(const char* text, size_t len, const char* lineBreak, OutputLines& output);

  // ------------------------------------------------------------------
  // Tokenizer (CompileFormatTokens.cpp)
  // ------------------------------------------------------------------

  // Reads one token into the token buffer (from its start). Comments are
  // not consumed: CS_NOTE, CS_MUL_NOTE_LINE (a "/*" closed on its line) or
  // CS_MUL_NOTE leave the read position and m_start on their "/". A line
  // break passed while m_reportNewLine is set gives CS_NEW_LINE with the
  // read position after the blanks. In path mode "/" and "." are word bytes.
  COMPILE_STATE ReadCommand(bool pathMode);
  // The same without line-break reporting; NUL-terminates the token.
  COMPILE_STATE ReadCommandNoNewLine(bool pathMode = false);
  // Keyword code of a word for the formatter, or CS_WORD.
  static COMPILE_STATE CheckCommand(const char* word, size_t len);
  // Literal class of the current token, as Compile::CheckNum.
  int CheckNum() const;
  COMPILE_STATE ReadString();
  COMPILE_STATE ReadChar();
  COMPILE_STATE ReadWord(bool pathMode);
  // Look-ahead: the code of the next token that is not a comment, the read
  // position unchanged, m_gap measured for output at level c.
  COMPILE_STATE CheckCommandNoNotes(int c);
  // The look-ahead for what follows a statement: past stray ";" too. They
  // vanish from the output, so a decision taken on them would be taken
  // otherwise when the output is formatted.
  COMPILE_STATE PeekStatement(int c);
  // The gap from `from` to a token of tokenLen bytes at tokenStart, with
  // only blanks, line breaks and comments between them, for level c.
  int MeasureGap(const char* from, const char* tokenStart, int tokenLen, int c) const;
  // One past the end of the comment at p: a line comment up to (not
  // including) its line break, a block comment through its "*/".
  const char* CommentEnd(const char* p) const;

  // ------------------------------------------------------------------
  // Output (CompileFormatOutput.cpp)
  // ------------------------------------------------------------------

  // Starts a new output line indented c levels; with reuse, a current line
  // that is empty or holds only its indentation is taken instead.
  void PushLine(int c, bool reuse = false);
  std::string& GetLastLine();
  void InsertIndent(int c);
  // Appends text to the current line (a closed line is left for a new one).
  void Append(const char* text, size_t len);
  void Append(const std::string& text) { Append(text.data(), text.size()); }
  void Append(const char* text);
  // Appends the token buffer, remembering whether it is a word, keyword or
  // literal (m_afterWord).
  void AppendToken(COMPILE_STATE code);
  // The token in the buffer is a word, a keyword or a literal.
  bool TokenIsWordLike(COMPILE_STATE code) const;
  // Whether the token in the buffer may be placed next (see m_afterWord).
  bool HasPlace(COMPILE_STATE code) const;
  // When the next token is e and has a place: reads on to it, copying
  // comments and (when the gap keeps them) line breaks on the way at level
  // c, appends it and returns true. Else consumes nothing.
  bool AppendNext(COMPILE_STATE e, int c);
  void AppendNote();
  void AppendMulNote();
  void AppendNotesMulLine(int c);
  void AppendAllNote(COMPILE_STATE code, int c, bool join);
  // A comment that follows on the same source line: after one TAB.
  bool CheckAppendLastNote(int c);
  // Copies the rest of the text unchanged, line by line, from the first
  // token or comment after the read position.
  void FormatError();

  // ------------------------------------------------------------------
  // Layout (CompileFormatDeclarations.cpp, CompileFormatStatements.cpp,
  // CompileFormatExpressions.cpp). False: a token did not fit.
  // ------------------------------------------------------------------

  bool FormatBrace(int c);
  bool FormatFunc(int c, bool isVirtual);
  bool FormatModule(int c);
  bool FormatImport();
  bool FormatIfElse(int c, bool afterElse);
  bool FormatWhile(int c);
  bool FormatDoWhile(int c);
  bool FormatFor(int c);
  bool FormatForEach(int c);
  bool FormatSwitch(int c);
  bool FormatCase(int c);
  bool FormatDefault(int c);
  bool FormatTryCatch(int c);
  // A statement's body: a "{" block at c, or one statement at c + 1.
  bool FormatBody(int c);
  // A "{" block whose "{" is next: "{" on a new line at c, then its
  // statements one level deeper.
  bool FormatBlock(int c);
  // The "{" block after the header of a class, module, try, catch or
  // finally: a comment after the header or after its "{" on the same line
  // stays on the header's line.
  bool FormatHeadedBlock(int c);
  // The simple statement of a block after its first token: the expression
  // up to ";", a trailing comment, and a blank line before a declaration.
  bool FormatSimpleStatement(int c);
  bool FormatRight(int c, COMPILE_STATE t, COMPILE_STATE t2);
  bool FormatExpres(int c, COMPILE_STATE t, COMPILE_STATE t2);
};
