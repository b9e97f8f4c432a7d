// The expression reader: checks the syntax of one expression, collects the
// access path of its leading operand and the classes of its literals, and
// records the arguments of every call it reads in the call table.
//
// The right side of an infix operator, the second branch of a conditional,
// a negation and the member access after "super" are read by going round the
// loop of ReadRight instead of calling it again, so that a long chain of
// operators costs no stack. Real nesting (parentheses, literals, argument
// lists, indexes) recurses and is bounded by MAX_DEPTH.

#include <algorithm>

#include "Compile.h"

bool Compile::IsInfixOperator(COMPILE_STATE t) {
  switch (t) {
    case CS_ADD:
    case CS_SUB:
    case CS_MUL:
    case CS_DIV:
    case CS_MOD:
    case CS_SHIFT_LEFT:
    case CS_SHIFT_RIGHT:
    case CS_GREATER:
    case CS_LESS:
    case CS_GREATER_EQUAL:
    case CS_LESS_EQUAL:
    case CS_EQUAL:
    case CS_NOT_EQUAL:
    case CS_AND:
    case CS_OR:
    case CS_BIT_AND:
    case CS_BIT_OR:
    case CS_BIT_XOR:
      return true;
    default:
      return false;
  }
}

namespace {

// ";", ")", "," and "]": the tokens that end an expression wherever it stands.
bool IsTerminator(COMPILE_STATE t) {
  return t == CS_SEMICOLON || t == CS_RIGHT_PAREN || t == CS_COMMA || t == CS_RIGHT_BRACKET;
}

// The tokens that an error does not use up: the terminators, and the "}"
// that closes the enclosing body, which would otherwise take the following
// declarations into that body («x = a. }» while a member name is typed).
bool GivenBackOnError(COMPILE_STATE t) { return IsTerminator(t) || t == CS_RIGHT_BRACE; }

bool IsPrefixOperator(COMPILE_STATE t) {
  return t == CS_SUB || t == CS_BIT_NOT || t == CS_INCREMENT || t == CS_DECREMENT;
}

// The tokens that may begin the operand right of an infix operator.
bool BeginsRightOperand(COMPILE_STATE t) {
  switch (t) {
    case CS_LEFT_PAREN:
    case CS_WORD:
    case CS_SUB:
    case CS_CHAR:
    case CS_STRING:
    case CS_BIT_NOT:
    case CS_NOT:
    case CS_INCREMENT:
    case CS_DECREMENT:
      return true;
    default:
      return false;
  }
}

// The tokens that may follow "+" after a string or character literal.
bool BeginsConcatOperand(COMPILE_STATE t) {
  switch (t) {
    case CS_LEFT_PAREN:
    case CS_LEFT_BRACE:
    case CS_WORD:
    case CS_CHAR:
    case CS_STRING:
    case CS_NEW:
    case CS_LEFT_BRACKET:
      return true;
    default:
      return false;
  }
}

const char* SecondPrefixMessage(COMPILE_STATE t) {
  switch (t) {
    case CS_SUB:
      return "'-' err";
    case CS_INCREMENT:
      return "'++' err";
    case CS_DECREMENT:
      return "'--' err";
    default:
      return "'~' err";
  }
}

// A hash of a call's name and signature: the argument count and, per
// argument, its name and classes (the fields that tell two calls apart).
uint64_t HashCall(const std::string& name, const std::vector<Compile::FUNC_CALL_PARM>& args) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
    h = (h ^ 0x100u) * 1099511628211ull;  // ends the text: "ab","c" differs from "a","bc"
  };
  mix(name);
  h = (h ^ args.size()) * 1099511628211ull;
  for (const Compile::FUNC_CALL_PARM& a : args) {
    mix(a.argName);
    h = (h ^ a.classTypes.size()) * 1099511628211ull;
    for (const std::string& c : a.classTypes) mix(c);
  }
  return h;
}

bool SameCall(const std::vector<Compile::FUNC_CALL_PARM>& a,
              const std::vector<Compile::FUNC_CALL_PARM>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].argName != b[i].argName || a[i].classTypes != b[i].classTypes) return false;
  return true;
}

}  // namespace

void Compile::AddLiteralClass(const std::string& className, std::vector<std::string>* types) {
  if (m_curPro) m_curPro->AddClassName(className);
  if (types) types->push_back(className);
}

void Compile::AddFuncCall(const std::string& name, std::vector<FUNC_CALL_PARM>& args,
                          bool skipEqual) {
  auto entry = m_funcCallParms.try_emplace(name).first;
  std::vector<FUNC_PARM_TYPE>& calls = entry->second;
  const uint64_t hash = HashCall(name, args);
  if (skipEqual && !m_callHeads.empty()) {
    for (uint32_t i = m_callHeads[hash & (m_callHeads.size() - 1)]; i != NO_CALL;
         i = m_callRefs[i].next) {
      const CallRef& ref = m_callRefs[i];
      if (ref.hash == hash && ref.name == &entry->first && SameCall(calls[ref.index].args, args))
        return;
    }
  }
  AddCallRef(CallRef{hash, &entry->first, calls.size(), NO_CALL});
  calls.emplace_back();
  calls.back().args = std::move(args);
}

void Compile::ClearCallIndex() {
  m_callRefs.clear();
  std::fill(m_callHeads.begin(), m_callHeads.end(), NO_CALL);
}

void Compile::AddCallRef(const CallRef& ref) {
  // At most one reference per two buckets, so that the chains stay short.
  if (2 * (m_callRefs.size() + 1) > m_callHeads.size()) {
    m_callHeads.assign(m_callHeads.empty() ? 64 : 2 * m_callHeads.size(), NO_CALL);
    const size_t mask = m_callHeads.size() - 1;
    for (size_t i = 0; i < m_callRefs.size(); ++i) {
      uint32_t& head = m_callHeads[m_callRefs[i].hash & mask];
      m_callRefs[i].next = head;
      head = static_cast<uint32_t>(i);
    }
  }
  uint32_t& head = m_callHeads[ref.hash & (m_callHeads.size() - 1)];
  m_callRefs.push_back(ref);
  m_callRefs.back().next = head;
  head = static_cast<uint32_t>(m_callRefs.size() - 1);
}

// "(" has been read: an inner expression and its ")".
COMPILE_STATE Compile::ReadParenthesized() {
  COMPILE_STATE r = ReadRight(CS_NONE, CS_NONE, nullptr, nullptr, true);
  if (r == CS_ERROR) return CS_ERROR;
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t != CS_RIGHT_PAREN) {
    // A "}" there closes the enclosing body.
    if (t == CS_RIGHT_BRACE) GiveBackToken();
    AddShiftedError("missing ')'");
    return CS_ERROR;
  }
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadRight(COMPILE_STATE first, COMPILE_STATE end, PathList* path,
                                 std::vector<std::string>* types, bool firstOperand) {
  DepthGuard depth(*this);
  if (depth.TooDeep()) {
    // Nested too deeply to read on: reported as an operand that cannot
    // stand here; the caller's recovery skips the rest.
    COMPILE_STATE t = first != CS_NONE ? first : ReadCommandNoNotes();
    if (GivenBackOnError(t)) GiveBackToken();
    AddShiftedError("missing expression");
    return CS_ERROR;
  }

  for (;;) {
    COMPILE_STATE t = first != CS_NONE ? first : ReadCommandNoNotes();
    first = CS_NONE;
    COMPILE_STATE next = CS_NONE;  // set when the reading goes round again
    COMPILE_STATE r;

    switch (t) {
      case CS_WORD:
        r = ReadOperandChain(std::string(m_token, static_cast<size_t>(m_tokenLen)), false, end,
                             path, next, firstOperand);
        break;
      case CS_STRING:
      case CS_CHAR:
        r = ReadLiteralOperand(end, firstOperand, next);
        break;
      case CS_SEMICOLON:
      case CS_RIGHT_PAREN:
        GiveBackToken();
        return t;
      case CS_SUB:
      case CS_BIT_NOT:
      case CS_INCREMENT:
      case CS_DECREMENT: {
        COMPILE_STATE u = ReadCommandNoNotes();
        if (u == CS_WORD) {
          r = ReadOperandChain(std::string(m_token, static_cast<size_t>(m_tokenLen)), true, end,
                               path, next, firstOperand);
        } else if (u == CS_LEFT_PAREN) {
          if (ReadParenthesized() == CS_ERROR) return CS_ERROR;
          r = ReadOperandChain(")", true, end, path, next, firstOperand);
        } else if (IsPrefixOperator(u)) {
          AddShiftedError(SecondPrefixMessage(u));
          return CS_ERROR;
        } else {
          if (u == CS_RIGHT_BRACE) GiveBackToken();
          return CS_ERROR;
        }
        break;
      }
      case CS_LEFT_PAREN:
        if (ReadParenthesized() == CS_ERROR) return CS_ERROR;
        r = ReadOperandChain(")", false, end, path, next, firstOperand);
        break;
      case CS_LEFT_BRACE:
        return ReadMapLiteral(types);
      case CS_LEFT_BRACKET:
        return ReadArrayLiteral(types);
      case CS_NOT:
        // The negated expression adds nothing to the caller's path or types.
        path = nullptr;
        types = nullptr;
        firstOperand = true;
        continue;
      case CS_NEW:
        return ReadNewObject(types);
      case CS_SUPER:
        if (!m_curClass) {
          AddShiftedError("'super' err");
          return CS_ERROR;
        }
        if (ReadCommandNoNotes() != CS_DOT) {
          AddShiftedError("'super' err");
          return CS_ERROR;
        }
        end = CS_NONE;
        path = nullptr;
        types = nullptr;
        firstOperand = true;
        continue;
      case CS_RIGHT_BRACE:
        // No operand: the "}" is the caller's (a map literal's, or the
        // enclosing body's).
        GiveBackToken();
        return t;
      default:
        return t;
    }

    if (r != CS_NONE) return r;
    // The rest is read as an expression of its own whose result is the
    // result of the whole.
    first = next;
    path = nullptr;
    types = nullptr;
  }
}

// A string or character literal has been read as an operand. Returns CS_NONE
// when the reading goes on with a new operand: `next` then holds its first
// token (or CS_NONE to read it) and `firstOperand` whether it is read as a
// first operand.
COMPILE_STATE Compile::ReadLiteralOperand(COMPILE_STATE end, bool& firstOperand,
                                          COMPILE_STATE& next) {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_QUESTION && end == CS_QUESTION) return CS_QUESTION;
  // A "}" ends a literal operand as it ends an operand chain: it is a map
  // literal's or the enclosing body's.
  if (IsTerminator(t) || (end != CS_NONE && t == end) || t == CS_RIGHT_BRACE) {
    GiveBackToken();
    return t;
  }
  if (t == CS_QUESTION) {
    if (ReadConditionalMiddle() == CS_ERROR) return CS_ERROR;
    next = CS_NONE;
    firstOperand = true;
    return CS_NONE;
  }
  if (t == CS_ADD) {
    COMPILE_STATE u = ReadCommandNoNotes();
    if (BeginsConcatOperand(u)) {
      next = u;
      firstOperand = true;
      return CS_NONE;
    }
    if (GivenBackOnError(u)) GiveBackToken();
    AddShiftedError("missing expression");
    return CS_ERROR;
  }
  if (firstOperand) return t;
  if (t == CS_AND || t == CS_OR || t == CS_BIT_AND || t == CS_BIT_OR) {
    COMPILE_STATE u = ReadCommandNoNotes();
    if (u == CS_SEMICOLON || u == CS_RIGHT_PAREN) {
      AddShiftedError("missing ';'");
      return CS_ERROR;
    }
    next = u;
    firstOperand = true;
    return CS_NONE;
  }
  return t;
}

// After "?": the middle branch of a conditional and its ":". The last branch
// is the caller's to read.
COMPILE_STATE Compile::ReadConditionalMiddle() {
  COMPILE_STATE a = ReadRight(CS_NONE, CS_COLON, nullptr, nullptr, true);
  if (a == CS_ERROR) return CS_ERROR;
  // A branch that is an object creation or a literal ends with its own last
  // token; the ":" is still to come («c ? new A() : new B()»).
  if (a != CS_COLON && a != CS_NEXT && a != CS_RIGHT_BRACE && a != CS_RIGHT_BRACKET) {
    AddShiftedError("missing ':'");
    return CS_ERROR;
  }
  if (ReadCommandNoNotes() != CS_COLON) {
    AddShiftedError("missing ':'");
    return CS_ERROR;
  }
  return CS_NEXT;
}

// The operand chain after its first name: member accesses, calls, indexes,
// postfix operators, and what ends the operand. Returns CS_NONE when an infix
// operator or a conditional hands the rest over to a new operand (see
// ReadLiteralOperand for `next` and `firstOperand`).
COMPILE_STATE Compile::ReadOperandChain(std::string name, bool prefixed, COMPILE_STATE end,
                                        PathList* path, COMPILE_STATE& next, bool& firstOperand) {
  // `name` is the operand's name, and then the name a call is recorded under.
  if (path) {
    path->names.push_back(name);
    path->isCall.push_back(false);
  }
  bool lastIsCall = false;  // the last call or member access is a call

  // A prefix operator does not apply to the result of a call (-f(), ++a.b()).
  auto prefixCheck = [&]() {
    if (prefixed && lastIsCall) AddShiftedError("'++' err");
  };

  COMPILE_STATE t = ReadCommandNoNotes();
  if (IsTerminator(t)) {
    GiveBackToken();
    return t;
  }
  bool afterPostfix = false;
  for (;;) {
    if (!afterPostfix && t == CS_DOT) {
      COMPILE_STATE u = ReadCommandNoNotes();
      if (u != CS_WORD && u != CS_SUPER) {
        if (u == CS_RIGHT_BRACE) GiveBackToken();
        AddShiftedError("missing expression");
        return CS_ERROR;
      }
      name.assign(m_token, static_cast<size_t>(m_tokenLen));
      if (path) {
        path->names.push_back(name);
        path->isCall.push_back(false);
      }
      lastIsCall = false;
      t = ReadCommandNoNotes();
      continue;
    }
    if (!afterPostfix && (t == CS_INCREMENT || t == CS_DECREMENT)) {
      afterPostfix = true;
      t = ReadCommandNoNotes();
      continue;
    }
    afterPostfix = false;
    if (IsInfixOperator(t)) {
      prefixCheck();
      COMPILE_STATE u = ReadCommandNoNotes();
      if (BeginsRightOperand(u)) {
        next = u;
        firstOperand = false;
        return CS_NONE;
      }
      if (GivenBackOnError(u)) GiveBackToken();
      AddShiftedError("missing expression");
      return CS_ERROR;
    }
    if (t == CS_LEFT_PAREN) {
      if (path) path->isCall.back() = true;
      std::vector<FUNC_CALL_PARM> args;
      if (ReadFuncParm(CS_LEFT_PAREN, args) == CS_ERROR) return CS_ERROR;
      AddFuncCall(name, args, true);
      lastIsCall = true;
    } else if (t == CS_LEFT_BRACKET) {
      if (ReadBracketParm(CS_LEFT_BRACKET) == CS_ERROR) return CS_ERROR;
    } else if (t == CS_QUESTION) {
      if (end == CS_QUESTION) return CS_QUESTION;
      if (ReadConditionalMiddle() == CS_ERROR) return CS_ERROR;
      next = CS_NONE;
      firstOperand = true;
      return CS_NONE;
    } else if (IsTerminator(t) || t == CS_RIGHT_BRACE || (end != CS_NONE && t == end)) {
      GiveBackToken();
      prefixCheck();
      return t;
    } else {
      AddShiftedError("missing ';'");
      return CS_ERROR;
    }

    // After a call or an index.
    t = ReadCommandNoNotes();
    if (t == CS_SEMICOLON || (end != CS_NONE && t == end)) {
      GiveBackToken();
      prefixCheck();
      return t;
    }
  }
}

// "{" has been read: «{ key : value, ... }».
COMPILE_STATE Compile::ReadMapLiteral(std::vector<std::string>* types) {
  AddLiteralClass("Map", types);
  // The keys and values do not type the variable being assigned.
  CurProScope scope(*this, nullptr);
  COMPILE_STATE r = ReadRight(CS_NONE, CS_COLON, nullptr, nullptr, true);
  for (;;) {
    if (r == CS_RIGHT_BRACE) {
      // A key such as «a» gives its "}" back; the literal owns it.
      if (m_cur == m_tokenStart) ReadCommandNoNotes();
      return CS_RIGHT_BRACE;
    }
    if (r != CS_COLON) {
      if (r == CS_ERROR) return CS_ERROR;
      AddShiftedError("missing '}'");
      return CS_ERROR;
    }
    COMPILE_STATE v = ReadCommandNoNotes();
    if (v == CS_COLON) v = ReadCommandNoNotes();
    // A missing value («{"a": }») uses up the "}", which then ends no literal.
    COMPILE_STATE w =
        v == CS_RIGHT_BRACE ? v : ReadRight(v, CS_RIGHT_BRACE, nullptr, nullptr, true);
    if (w == CS_ERROR) return CS_ERROR;
    bool ok = v == CS_LEFT_BRACKET ? w == CS_RIGHT_BRACKET
              : v == CS_LEFT_BRACE ? w == CS_RIGHT_BRACE
                                   : (w == CS_COMMA || w == CS_RIGHT_BRACE || w == CS_NEXT);
    if (!ok) {
      AddShiftedError("missing ':'");
      return CS_ERROR;
    }
    r = ReadCommandNoNotes();
    if (r == CS_COMMA) r = ReadRight(CS_NONE, CS_COLON, nullptr, nullptr, true);
  }
}

// "[" has been read: «[ element, ... ]».
COMPILE_STATE Compile::ReadArrayLiteral(std::vector<std::string>* types) {
  AddLiteralClass("Array", types);
  CurProScope scope(*this, nullptr);
  for (;;) {
    COMPILE_STATE e = ReadCommandNoNotes();
    if (e == CS_RIGHT_BRACKET) return CS_RIGHT_BRACKET;
    COMPILE_STATE w = ReadRight(e, CS_RIGHT_BRACKET, nullptr, nullptr, true);
    if (w == CS_ERROR) return CS_ERROR;
    bool ok = e == CS_LEFT_BRACKET ? w == CS_RIGHT_BRACKET
              : e == CS_LEFT_BRACE ? w == CS_RIGHT_BRACE
                                   : (w == CS_COMMA || w == CS_RIGHT_BRACKET || w == CS_NEXT);
    if (!ok) {
      AddShiftedError("missing ':'");
      return CS_ERROR;
    }
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_COMMA) continue;
    if (t == CS_RIGHT_BRACKET) return CS_RIGHT_BRACKET;
    AddShiftedError("missing ']'");
    return CS_ERROR;
  }
}

// "new" has been read: a class name and its argument list.
COMPILE_STATE Compile::ReadNewObject(std::vector<std::string>* types) {
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t != CS_WORD) {
    if (t == CS_COMMA || t == CS_SEMICOLON || t == CS_RIGHT_BRACE) GiveBackToken();
    AddShiftedError("missing class name");
    return CS_ERROR;
  }
  std::string className(m_token, static_cast<size_t>(m_tokenLen));
  AddLiteralClass(className, types);
  std::vector<FUNC_CALL_PARM> args;
  COMPILE_STATE r = ReadFuncParm(CS_NONE, args);
  if (r == CS_ERROR) return CS_ERROR;
  if (!args.empty()) AddFuncCall(className, args, false);
  if (r == CS_RIGHT_PAREN) return CS_NEXT;
  AddShiftedError("missing ')'");
  return CS_ERROR;
}

COMPILE_STATE Compile::ReadFuncParm(COMPILE_STATE first, std::vector<FUNC_CALL_PARM>& args) {
  if (first == CS_NONE) {
    first = ReadCommandNoNotes();
    // «new Q }» while the name is typed: the "}" closes the enclosing body.
    if (first == CS_RIGHT_BRACE) GiveBackToken();
  }
  if (first != CS_LEFT_PAREN) {
    AddShiftedError("missing '('");
    return CS_ERROR;
  }
  // Literals inside the arguments do not type the variable being assigned;
  // each argument keeps its own classes.
  CurProScope scope(*this, nullptr);
  args.reserve(args.size() + 4);  // most calls have few arguments: one allocation
  if (m_argDepth == m_argScratch.size()) m_argScratch.emplace_back();
  ArgumentScratch& scratch = m_argScratch[m_argDepth];
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{++m_argDepth};
  PathList& path = scratch.path;
  std::vector<std::string>& types = scratch.types;
  for (;;) {
    path.names.clear();
    path.isCall.clear();
    types.clear();
    COMPILE_STATE r = ReadRight(CS_NONE, CS_RIGHT_PAREN, &path, &types, true);
    if (r == CS_ERROR) return CS_ERROR;
    if (r != CS_RIGHT_PAREN && r != CS_RIGHT_BRACKET && r != CS_COMMA && r != CS_NEXT &&
        r != CS_RIGHT_BRACE) {
      AddShiftedError("missing ')'");
      return CS_ERROR;
    }
    // Filled where it is kept: nothing below reads an argument list.
    FUNC_CALL_PARM& arg = args.emplace_back();
    if (path.names.empty())
      arg.classTypes = types;
    else
      ReadUnknownCallFunc(&path, arg);
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t == CS_END || t == CS_RIGHT_PAREN) return t;
    if (t == CS_RIGHT_BRACE) {
      // An argument list that the closing "}" of a body cuts off («f(a }»):
      // the "}" is the body's, not a separator.
      GiveBackToken();
      AddShiftedError("missing ')'");
      return CS_ERROR;
    }
  }
}

COMPILE_STATE Compile::ReadBracketParm(COMPILE_STATE first) {
  if (first == CS_NONE) first = ReadCommandNoNotes();
  if (first != CS_LEFT_BRACKET) {
    AddShiftedError("missing '['");
    return CS_ERROR;
  }
  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_RIGHT_BRACKET) {
    // «a[]»: reported over the "]", which still closes the index, so that
    // the reading goes on after it.
    GiveBackToken();
    AddShiftedError("missing expression");
    ReadCommandNoNotes();
    return CS_NEXT;
  }
  COMPILE_STATE r = ReadRight(t, CS_RIGHT_BRACKET, nullptr, nullptr, true);
  if (r == CS_ERROR) return CS_ERROR;
  if (r != CS_NEXT && r != CS_RIGHT_BRACKET) {
    // «a[1;»: the index ended without its "]".
    AddShiftedError("missing ']'");
    return CS_ERROR;
  }
  if (ReadCommandNoNotes() == CS_RIGHT_BRACKET) return CS_NEXT;
  GiveBackToken();
  AddShiftedError("missing ']'");
  return CS_ERROR;
}
