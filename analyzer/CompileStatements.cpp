// The statement reader: the dispatcher, the block loop, every compound
// statement and the statement that starts with a word (calls, member
// accesses, assignments, "++"/"--" and conditional statements). It checks
// the syntax, records calls and type facts, and recovers from errors so that
// the rest of the body is read.
//
// Statements nest by recursion; the nesting is bounded by MAX_DEPTH. An
// else-if chain and the last branch of a chain of conditional statements are
// read by going round a loop, so their length costs no stack.

#include <string_view>

#include "Compile.h"

namespace {

bool IsAssignOperator(COMPILE_STATE t) {
  return t == CS_ASSIGN || (t >= CS_ADD_ASSIGN && t <= CS_BIT_XOR_ASSIGN);
}

// "case", "default" and "}" end an unbraced case body; they belong to the
// switch.
bool EndsCaseBody(COMPILE_STATE t) {
  return t == CS_CASE || t == CS_DEFAULT || t == CS_RIGHT_BRACE;
}

// A body that failed or that ended the enclosing body ends its statement.
bool EndsStatement(COMPILE_STATE bodyResult) {
  return bodyResult == CS_ERROR || bodyResult == CS_RIGHT_BRACE;
}

}  // namespace

// Reads a token that must be `expected`; any other is reported with the
// shifted range and stays consumed, except a "}": it closes the enclosing
// body and is left to it.
bool Compile::ReadExpected(COMPILE_STATE expected, const char* message) {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == expected) return true;
  if (t == CS_RIGHT_BRACE) GiveBackToken();
  AddShiftedError(message);
  return false;
}

// Skips the rest of a broken statement and reports the error to the caller,
// whose own recovery then skips the next statement too. The blocks that the
// statement opens are skipped whole; outside them the skip ends after a ";",
// before "var" or at a malformed literal. It ends before "function" anywhere.
// A "}" that closes none of those blocks is the enclosing body's: the skip
// ends there with CS_RIGHT_BRACE, so that the body ends there too instead of
// the caller's recovery taking what follows the body into it.
COMPILE_STATE Compile::Recover() {
  size_t open = 0;
  for (;;) {
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_END) return CS_ERROR;
    if (t == CS_FUNCTION || (open == 0 && t == CS_VAR)) {
      GiveBackToken();
      return CS_ERROR;
    }
    if (t == CS_LEFT_BRACE) {
      ++open;
    } else if (t == CS_RIGHT_BRACE) {
      if (open == 0) return CS_RIGHT_BRACE;
      --open;
    } else if (open == 0 && (t == CS_SEMICOLON || t == CS_ERROR)) {
      return CS_ERROR;
    }
  }
}

COMPILE_STATE Compile::ReadExpres(COMPILE_STATE context) {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_RIGHT_BRACE) return CS_RIGHT_BRACE;
  return ReadExpresValue(t, context);
}

COMPILE_STATE Compile::ReadExpresValue(COMPILE_STATE first, COMPILE_STATE context) {
  DepthGuard depth(*this);
  if (depth.TooDeep()) {
    // Nested too deeply to read on: reported as a statement that cannot
    // begin here; the caller's recovery skips it.
    AddTokenError("err command!");
    return CS_ERROR;
  }

  switch (first) {
    case CS_VAR:
      return ReadVar(false);
    case CS_WORD:
      return ReadLeftUnKnow(false, first, context);
    case CS_SEMICOLON:
      return CS_SEMICOLON;
    case CS_PRINT: {
      if (ReadRight(CS_NONE, CS_SEMICOLON, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
      return ReadExpected(CS_SEMICOLON, "missing ';'") ? CS_SEMICOLON : CS_ERROR;
    }
    case CS_LEFT_PAREN: {
      COMPILE_STATE r = ReadExpres(CS_RIGHT_PAREN);
      if (r == CS_RIGHT_PAREN) return CS_RIGHT_PAREN;
      if (r == CS_RIGHT_BRACE) GiveBackToken();  // the enclosing body's
      AddShiftedError("missing ')'");
      return CS_ERROR;
    }
    case CS_LEFT_BRACE:
      if (ReadFreeBrace() == CS_SEMICOLON) return CS_SEMICOLON;
      // The end of the text came before its "}".
      AddShiftedError("missing '}'");
      return CS_ERROR;
    case CS_SWITCH:
      return ReadSwitch();
    case CS_IF:
      return ReadIF(context);
    case CS_WHILE:
      return ReadWhile();
    case CS_DO:
      return ReadDoWhile();
    case CS_FOR:
      return ReadFor();
    case CS_TRY:
      return ReadTry();
    case CS_FOREACH:
    case CS_FOREACH_REVERSE:
      return ReadForEach();
    case CS_BREAK:
    case CS_CONTINUE: {
      COMPILE_STATE t = ReadCommandNoNotes();
      // A complete «break;» is reported as such, so that a case body
      // knows where it ends.
      if (t == CS_SEMICOLON) return first == CS_BREAK ? CS_BREAK : CS_NEXT;
      AddShiftedError("missing ';'");
      return ReadNextExpres(t);
    }
    case CS_FOREACH_DEL:
      if (context == CS_FOREACH || context == CS_FOREACH_REVERSE)
        return ReadExpected(CS_SEMICOLON, "missing ';'") ? CS_SEMICOLON : CS_ERROR;
      return CS_FOREACH_DEL;
    case CS_RETURN:
      ReadReturn();
      return CS_RETURN;
    case CS_INCREMENT:
    case CS_DECREMENT:
    case CS_NEW:
      return ReadNextExpres(CS_NONE);
    case CS_SUPER:
      return ReadSuper();
    default:
      if (first == context) return first;
      AddTokenError("err command!");
      // A body that is one statement and meets a "}" instead («if (a) }»):
      // the "}" closes the enclosing body.
      if (first == CS_RIGHT_BRACE) GiveBackToken();
      return CS_ERROR;
  }
}

// The statements of a body in braces, after its "{". CS_NEXT when its "}"
// was read, CS_ERROR otherwise.
COMPILE_STATE Compile::ReadBlock(COMPILE_STATE context) {
  for (;;) {
    COMPILE_STATE r = ReadExpres(context);
    if (r == CS_ERROR) r = ReadNextExpres(CS_NONE);
    if (r == CS_RIGHT_BRACE) return CS_NEXT;
    if (r == CS_END || r == CS_ERROR) {
      AddShiftedError("missing '}'");
      ReadNextExpres(CS_NONE);
      return CS_ERROR;
    }
  }
}

// The body of a compound statement: a block in braces, or one statement.
// CS_NEXT, CS_ERROR, or CS_RIGHT_BRACE when a single statement's recovery
// used up the "}" that closes the enclosing body, which then ends there.
COMPILE_STATE Compile::ReadBody(COMPILE_STATE context) {
  return ReadBodyFrom(ReadCommandNoNotes(), context);
}

COMPILE_STATE Compile::ReadBodyFrom(COMPILE_STATE first, COMPILE_STATE context) {
  if (first == CS_LEFT_BRACE) return ReadBlock(context);
  COMPILE_STATE r = ReadExpresValue(first, context);
  return r == CS_ERROR || r == CS_RIGHT_BRACE ? r : CS_NEXT;
}

COMPILE_STATE Compile::ReadIF(COMPILE_STATE context) {
  // «else if» goes round this loop: the else-part is an if statement.
  for (;;) {
    if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return Recover();
    if (ReadRight(CS_NONE, CS_RIGHT_PAREN, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
    if (!ReadExpected(CS_RIGHT_PAREN, "missing ')'")) return Recover();
    COMPILE_STATE body = ReadBody(context);
    if (EndsStatement(body)) return body;

    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_SEMICOLON) t = ReadCommandNoNotes();
    if (t != CS_ELSE) {
      GiveBackToken();
      return CS_NEXT;
    }
    t = ReadCommandNoNotes();
    if (t == CS_IF) continue;
    return ReadBodyFrom(t, context);
  }
}

COMPILE_STATE Compile::ReadWhile() {
  if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return CS_ERROR;
  if (ReadRight(CS_NONE, CS_RIGHT_PAREN, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
  if (!ReadExpected(CS_RIGHT_PAREN, "missing ')'")) return CS_ERROR;
  return ReadBody(CS_WHILE);
}

COMPILE_STATE Compile::ReadDoWhile() {
  COMPILE_STATE body = ReadBody(CS_DO);
  if (EndsStatement(body)) return body;
  if (!ReadExpected(CS_WHILE, "missing 'while'")) return Recover();
  if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return Recover();
  if (ReadRight(CS_NONE, CS_RIGHT_PAREN, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
  if (!ReadExpected(CS_RIGHT_PAREN, "missing ')'")) return Recover();
  if (!ReadExpected(CS_SEMICOLON, "missing ';'")) return Recover();
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadFor() {
  if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return Recover();
  // The initialisation: only statements that report their ";" themselves
  // (a var declaration with an initialiser, the empty statement).
  for (;;) {
    COMPILE_STATE r = ReadExpres(CS_COMMA);
    if (r == CS_ERROR) return CS_ERROR;
    if (r == CS_COMMA) continue;
    if (r == CS_SEMICOLON) break;
    if (r == CS_RIGHT_BRACE) GiveBackToken();  // the enclosing body's
    AddShiftedError("missing ';'");
    return Recover();
  }
  GiveBackToken();
  if (!ReadExpected(CS_SEMICOLON, "missing ';'")) return Recover();
  // The condition, which may be empty.
  if (ReadRight(CS_NONE, CS_NONE, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
  if (!ReadExpected(CS_SEMICOLON, "missing ';'")) return Recover();
  // The update: statements separated by ",", up to ")".
  for (;;) {
    if (ReadExpres(CS_RIGHT_PAREN) == CS_ERROR) return CS_ERROR;
    GiveBackToken();
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_RIGHT_PAREN) break;
    if (t == CS_COMMA) continue;
    if (t == CS_RIGHT_BRACE) GiveBackToken();  // the enclosing body's
    AddShiftedError("missing ')'");
    return Recover();
  }
  return ReadBody(CS_FOR);
}

COMPILE_STATE Compile::ReadForEach() {
  if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return Recover();
  if (!ReadExpected(CS_WORD, "missing expression")) return Recover();
  if (!ReadExpected(CS_COMMA, "missing ','")) return Recover();
  if (!ReadExpected(CS_WORD, "missing expression")) return Recover();
  if (!ReadExpected(CS_COLON, "missing ':'")) return Recover();
  if (ReadRight(CS_NONE, CS_NONE, nullptr, nullptr, true) == CS_ERROR) {
    AddShiftedError("missing ';'");
    return Recover();
  }
  if (!ReadExpected(CS_RIGHT_PAREN, "missing ')'")) return Recover();
  return ReadBody(CS_FOREACH);
}

COMPILE_STATE Compile::ReadTry() {
  COMPILE_STATE body = ReadBody(CS_TRY);
  if (EndsStatement(body)) return body;
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_CATCH) {
    if (!ReadExpected(CS_LEFT_PAREN, "missing '('")) return CS_ERROR;
    if (!ReadExpected(CS_WORD, "missing exception name")) return CS_ERROR;
    if (CheckNum() != 0) AddTokenError("exception name must be a string");
    if (!ReadExpected(CS_RIGHT_PAREN, "missing ')'")) return CS_ERROR;
    body = ReadBody(CS_TRY);
    if (EndsStatement(body)) return body;
    // Only "finally" may follow; a second "catch" is read as a statement.
    t = ReadCommandNoNotes();
  }
  if (t == CS_FINALLY) return ReadBody(CS_TRY);
  GiveBackToken();
  return CS_NEXT;
}

// A "}" read where a switch's head expects something else is the enclosing
// body's: it is left to that body.
COMPILE_STATE Compile::SwitchHeadError(COMPILE_STATE t, const char* message) {
  AddTokenError(message);
  if (t == CS_RIGHT_BRACE) GiveBackToken();
  return CS_ERROR;
}

COMPILE_STATE Compile::ReadSwitch() {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t != CS_LEFT_PAREN) return SwitchHeadError(t, "missing '('");
  COMPILE_STATE r = ReadRight(CS_NONE, CS_NONE, nullptr, nullptr, true);
  if (r == CS_ERROR) return CS_ERROR;
  if (r != CS_RIGHT_PAREN) {
    AddTokenError("missing ')'");
    return CS_ERROR;
  }
  ReadCommandNoNotes();  // the ")"
  t = ReadCommandNoNotes();
  if (t != CS_LEFT_BRACE) return SwitchHeadError(t, "missing '{'");
  // The switch's "}" ends it, and so does the end of the text, which leaves
  // it open.
  auto ends = [this](COMPILE_STATE token) {
    if (token == CS_END) AddShiftedError("missing '}'");
    return token == CS_END || token == CS_RIGHT_BRACE;
  };
  for (;;) {
    COMPILE_STATE c = ReadCommandNoNotes();
    if (ends(c)) return CS_NEXT;
    if (c == CS_CASE) {
      c = ReadCase();
    } else if (c == CS_DEFAULT) {
      c = ReadDefault();
    } else {
      AddTokenError("missing 'case'");
      // A recovery that reaches the switch's "}" or the end ends it.
      if (ends(ReadNextExpres(CS_NONE))) return CS_NEXT;
    }
    if (c == CS_ERROR) return CS_ERROR;
    // A case body that ran into the switch's "}" or the end ends it.
    if (ends(c)) return CS_NEXT;
  }
}

COMPILE_STATE Compile::ReadCase() {
  COMPILE_STATE v = ReadCommandNoNotes();
  if (v != CS_STRING && v != CS_CHAR && v != CS_WORD) {
    AddTokenError("case only is a const,number,string or bool!");
    // The switch's "}" is read again as the missing ":".
    if (v == CS_RIGHT_BRACE) GiveBackToken();
  }
  return ReadCaseColon();
}

COMPILE_STATE Compile::ReadDefault() { return ReadCaseColon(); }

// The ":" of a case or default label, then its body. A label cut off by the
// switch's "}" or the end of the text ends the switch there.
COMPILE_STATE Compile::ReadCaseColon() {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_COLON) return ReadCaseBody();
  AddTokenError("missing ':'");
  return t == CS_RIGHT_BRACE || t == CS_END ? t : CS_ERROR;
}

// The body of a case or default label, after its ":". A braced body runs to
// its "}", and a «break;» in it must stand right before that "}". An
// unbraced body ends at a «break;», or before the next "case", "default" or
// the switch's "}" (an empty body falls through to the next label). A broken
// statement is skipped as in any block, so that the switch and the body
// around it go on. The result is CS_RIGHT_BRACE or CS_END when the body used
// up the switch's "}" or the text, so that the switch ends there.
COMPILE_STATE Compile::ReadCaseBody() {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_LEFT_BRACE) {
    for (;;) {
      COMPILE_STATE r = ReadExpres(CS_CASE);
      if (r == CS_ERROR) r = ReadNextExpres(CS_NONE);
      if (r == CS_END) AddShiftedError("missing '}'");
      if (r == CS_RIGHT_BRACE || r == CS_END) return CS_NEXT;
      if (r == CS_BREAK) {
        t = ReadCommandNoNotes();
        if (t == CS_RIGHT_BRACE) return CS_NEXT;
        // What follows the break in its body is never run: it is skipped
        // unread, up to the body's "}".
        AddTokenError("break err");
        SkipRestOfBlock(t);
        return CS_NEXT;
      }
    }
  }
  for (;;) {
    if (EndsCaseBody(t)) {
      GiveBackToken();
      return CS_NEXT;
    }
    if (t == CS_END) return CS_END;
    COMPILE_STATE r = ReadExpresValue(t, CS_CASE);
    if (r == CS_ERROR) r = ReadNextExpres(CS_NONE);
    if (r == CS_BREAK) return CS_NEXT;
    if (r == CS_RIGHT_BRACE || r == CS_END) return r;
    t = ReadCommandNoNotes();
  }
}

// Skips a block's tokens from `t`, the one just read, up to and including
// the "}" that closes the block; the blocks opened in between are skipped
// whole. The end of the text before that "}" leaves the block open.
void Compile::SkipRestOfBlock(COMPILE_STATE t) {
  size_t open = 0;
  for (; t != CS_END; t = ReadCommandNoNotes()) {
    if (t == CS_LEFT_BRACE) {
      ++open;
    } else if (t == CS_RIGHT_BRACE) {
      if (open == 0) return;
      --open;
    }
  }
  AddShiftedError("missing '}'");
}

COMPILE_STATE Compile::ReadSuper() {
  if (!m_curClass) {
    AddTokenError("'super' err!");
    return CS_ERROR;
  }
  return ReadLeftUnKnow(true, CS_NONE, CS_NONE);
}

// The word a statement is about: at first its first word, after each "."
// the member name.
struct Compile::StatementWord {
  std::string text;    // without a module qualifier
  std::string module;  // the qualifier of the first word («M» of «M::f»), or ""
  int line = 0;
  int endCol = 0;
};

void Compile::AddWordError(const StatementWord& word, const std::string& message) {
  AddError(word.line, word.endCol - static_cast<int>(word.text.size()), word.endCol, message);
}

void Compile::AddWordShiftedError(const StatementWord& word, const std::string& message) {
  AddError(word.line, word.endCol - m_tokenLen + 1, word.endCol + 1, message);
}

// A recovery inside a statement whose result the statement does not pass
// on, except that a "}" it ran into closes the enclosing body.
COMPILE_STATE Compile::RecoverToNext() {
  COMPILE_STATE r = ReadNextExpres(CS_NONE);
  return r == CS_RIGHT_BRACE ? CS_RIGHT_BRACE : CS_NEXT;
}

COMPILE_STATE Compile::ReadLeftUnKnow(bool isSuper, COMPILE_STATE first, COMPILE_STATE end) {
  (void)first;
  DepthGuard depth(*this);
  if (depth.TooDeep()) {
    AddTokenError("err command!");
    return CS_ERROR;
  }
  // The last branch of a conditional statement that starts with a word is
  // read by going round this loop.
  for (;;) {
    COMPILE_STATE nextEnd = CS_NONE;
    COMPILE_STATE r = ReadWordStatement(isSuper, end, nextEnd);
    if (r != CS_NONE) return r;
    isSuper = false;
    end = nextEnd;
  }
}

// One statement that starts with the word just read (its text is in the token
// buffer). Returns CS_NONE when a conditional statement hands its last branch
// over, a statement that starts with the word then in the token buffer and
// ends at `nextEnd`.
COMPILE_STATE Compile::ReadWordStatement(bool isSuper, COMPILE_STATE end, COMPILE_STATE& nextEnd) {
  const std::string_view token(m_token, static_cast<size_t>(m_tokenLen));
  const size_t qual = token.find("::");
  // Built with its texts rather than assigned them: a text assigned to a
  // string is copied by an out-of-line call, one built is copied inline.
  StatementWord word = qual == std::string_view::npos
                           ? StatementWord{std::string(token), std::string(), m_line, m_column}
                           : StatementWord{std::string(token.substr(qual + 2)),
                                           std::string(token.substr(0, qual)), m_line, m_column};
  const char* startPos = m_tokenStart;
  int startCol = m_tokenColumn;
  int startLine = m_line;
  bool startsWithSuper = isSuper;
  bool callOrIndexRead = false;
  bool assigned = false;

  auto theEnd = [end]() { return end == CS_RIGHT_PAREN ? CS_RIGHT_PAREN : CS_NEXT; };
  // A statement with an operator is an expression: it is read again from its
  // first word (and its line), up to a "?" that makes it a conditional
  // statement. Without one it has no effect and the caller skips it.
  auto rereadAsExpression = [&]() {
    m_cur = startPos;
    m_column = startCol;
    m_line = startLine;
    // The read position moved by hand: the token last read no longer ends
    // there, so a give-back before the next read must not deliver it again.
    m_lastCode = CS_NONE;
    if (ReadRight(CS_NONE, CS_QUESTION, nullptr, nullptr, true) == CS_QUESTION)
      return ReadConditionalStatement(word, end, nextEnd);
    return CS_ERROR;
  };

  COMPILE_STATE t = ReadCommandNoNotes();
  for (;;) {
    // What may follow in both phases.
    if (t == CS_SEMICOLON) return theEnd();
    if (t == CS_RIGHT_PAREN) {
      if (end == CS_RIGHT_PAREN) return theEnd();
      AddWordError(word, "missing ';'");
      GiveBackToken();
      return CS_ERROR;
    }
    if (t == CS_COLON) {
      if (end == CS_COLON) return CS_COLON;
      AddWordError(word, "missing ':'");
      return CS_ERROR;
    }
    if (t == CS_QUESTION) return ReadConditionalStatement(word, end, nextEnd);

    if (assigned) {
      if (t == CS_INCREMENT || t == CS_DECREMENT || IsAssignOperator(t) || t == CS_LEFT_PAREN ||
          t == CS_LEFT_BRACKET || t == CS_DOT) {
        AddWordShiftedError(word, "missing ';'");
        return RecoverToNext();
      }
      AddWordError(word, "missing ';'");
      GiveBackToken();
      return CS_ERROR;
    }

    if (IsInfixOperator(t)) return rereadAsExpression();
    switch (t) {
      case CS_DOT: {
        COMPILE_STATE u = ReadCommandNoNotes();
        if (u != CS_WORD && u != CS_SUPER) {
          AddWordShiftedError(word, "missing ';'");
          if (u == CS_RIGHT_BRACE) {
            GiveBackToken();
            return CS_ERROR;
          }
          return RecoverToNext();
        }
        word.text.assign(m_token, static_cast<size_t>(m_tokenLen));
        word.line = m_line;
        word.endCol = m_column;
        if (std::string_view(word.text).find("::") != std::string_view::npos)
          AddWordShiftedError(word, "err module name '::'");
        startsWithSuper = false;
        break;
      }
      case CS_LEFT_PAREN: {
        if (startsWithSuper && callOrIndexRead) {
          AddWordShiftedError(word, "'super function' only can user in class _init!");
          return RecoverToNext();
        }
        std::vector<FUNC_CALL_PARM> args;
        if (ReadFuncParm(CS_LEFT_PAREN, args) == CS_ERROR) return CS_ERROR;
        if (startsWithSuper && m_curClass && !m_curClass->baseName.empty())
          AddFuncCall(m_curClass->baseName, args, false);
        else
          AddFuncCall(word.text, args, false);
        callOrIndexRead = true;
        break;
      }
      case CS_LEFT_BRACKET:
        if (ReadBracketParm(CS_LEFT_BRACKET) == CS_ERROR) return CS_ERROR;
        callOrIndexRead = true;
        break;
      case CS_INCREMENT:
      case CS_DECREMENT: {
        COMPILE_STATE u = ReadCommandNoNotes();
        if (IsInfixOperator(u)) return rereadAsExpression();
        if (u == CS_COMMA || u == CS_SEMICOLON) return theEnd();
        if (end != CS_NONE && u == end) return u;
        AddWordShiftedError(word, "missing ';'");
        if (u == CS_RIGHT_BRACE) GiveBackToken();  // the enclosing body's
        return RecoverToNext();
      }
      default:
        if (IsAssignOperator(t)) {
          if (ReadAssignment(word, t, end) == CS_ERROR) return CS_ERROR;
          assigned = true;
          break;
        }
        AddWordError(word, "missing ';'");
        GiveBackToken();
        return CS_ERROR;
    }
    t = ReadCommandNoNotes();
  }
}

// The assignment operator `op` has been read after the word.
COMPILE_STATE Compile::ReadAssignment(const StatementWord& word, COMPILE_STATE op,
                                      COMPILE_STATE end) {
  ProStruct* pro = nullptr;
  if (m_curFunc) pro = m_curFunc->GetProperty(word.text);
  if (!pro && m_curClass) pro = m_curClass->GetProperty(word.text);
  if (!pro && m_curModule) {
    auto it = m_curModule->vars.find(word.text);
    if (it != m_curModule->vars.end()) pro = &it->second;
  }
  if (!pro) {
    auto it = m_globeVars.find(word.text);
    if (it != m_globeVars.end()) pro = &it->second;
  }
  if (!pro && m_curFunc) {
    // A name assigned without a declaration becomes a local of the function.
    ProStruct local;
    local.name = word.text;
    SetFirstPosition(local, word.line, word.endCol - static_cast<int>(word.text.size()),
                     word.endCol);
    local.moduleName = word.module;
    local.isDeclared = false;
    pro = &m_curFunc->locals.emplace(word.text, std::move(local)).first->second;
  }
  CurProScope scope(*this, pro);

  COMPILE_STATE v = ReadCommandNoNotes();
  if (v == CS_SEMICOLON || v == CS_RIGHT_PAREN)
    AddError(m_line, m_tokenColumn - m_tokenLen + 1, m_tokenColumn + 1, "'=' missing expression");
  PathList& path = m_valuePath;
  path.names.clear();
  path.isCall.clear();
  COMPILE_STATE r = ReadRight(v, end == CS_COLON ? CS_COLON : CS_SEMICOLON, &path, nullptr, true);
  if (r == CS_ERROR) return CS_ERROR;
  if (!pro) return CS_NEXT;
  if ((v == CS_LEFT_BRACE || v == CS_LEFT_BRACKET || v == CS_NEW) && !pro->classNames.empty()) {
    std::vector<std::string> types = pro->classNames;
    AddProAssignType(pro, types, false);
  } else if (op == CS_ASSIGN) {
    ReadUnknownAssign(&path);
  }
  return CS_NEXT;
}

// "?" has been read after the condition of a conditional statement «c ? a : b;».
// Each branch is a statement in parentheses or a statement that starts with
// a word. Returns CS_NONE when the last branch starts with a word: the
// caller reads it, with the end token `nextEnd`.
COMPILE_STATE Compile::ReadConditionalStatement(const StatementWord& word, COMPILE_STATE end,
                                                COMPILE_STATE& nextEnd) {
  COMPILE_STATE t = ReadCommandNoNotes();
  COMPILE_STATE r;
  if (t == CS_LEFT_PAREN) {
    if (ReadExpresValue(CS_LEFT_PAREN, CS_RIGHT_PAREN) != CS_RIGHT_PAREN) return CS_ERROR;
    r = ReadCommandNoNotes();
  } else if (t == CS_WORD) {
    r = ReadLeftUnKnow(false, CS_WORD, CS_COLON);
  } else {
    AddWordError(word, "missing ':'");
    GiveBackToken();
    return CS_ERROR;
  }
  if (r == CS_ERROR) return CS_ERROR;
  if (r != CS_COLON) {
    AddWordError(word, "missing ':'");
    GiveBackToken();
    return CS_ERROR;
  }

  t = ReadCommandNoNotes();
  if (t == CS_LEFT_PAREN) {
    if (ReadExpresValue(CS_LEFT_PAREN, CS_RIGHT_PAREN) != CS_RIGHT_PAREN) return CS_ERROR;
    return ReadCommandNoNotes();
  }
  if (t == CS_WORD) {
    nextEnd = end == CS_RIGHT_PAREN ? CS_RIGHT_PAREN : CS_COLON;
    return CS_NONE;
  }
  return t;
}
