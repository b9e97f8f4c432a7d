// Declarations: module, class, function, var and const, and nested blocks
// in function bodies.
//
// Each reader is called right after its keyword. It builds its record as a
// local value, points the parse context at it while the body is read, and
// copies it into its table only when the declaration ends: a reader that
// gives up stores nothing. Every context pointer it sets is reset on every
// path out.

#include "Compile.h"
#include "NormalClass.h"

namespace {

// Sets a context pointer for as long as it lives.
template <class T>
class ContextScope {
 public:
  ContextScope(T*& slot, T* value) : m_slot(slot) { m_slot = value; }
  ~ContextScope() { m_slot = nullptr; }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  T*& m_slot;
};

bool IsAccessWord(COMPILE_STATE t) {
  return t == CS_PUBLIC || t == CS_PRIVATE || t == CS_PROTECTED;
}

void AppendTrailingNote(std::string& doc, const std::string& note) {
  if (note.empty()) return;
  if (!doc.empty()) doc += "\n";
  doc += note;
}

// The documentation comments that stood before the keyword; `notes` is
// emptied.
std::string TakeNotes(std::string& notes) {
  std::string doc;
  doc.swap(notes);
  return doc;
}

// Reads a declared name. A token that is no word is reported with
// `missing` (token range) and gives false; a literal word is reported with
// `literal` and used all the same.
bool ReadDeclaredName(Compile& c, const char* missing, const char* literal) {
  if (c.ReadCommandNoNotes() != CS_WORD) {
    c.AddTokenError(missing);
    return false;
  }
  if (c.CheckNum() != 0) c.AddTokenError(literal);
  return true;
}

// The record of a parameter, variable or constant declared by the name just
// read, with that name's position.
ProStruct DeclaredPro(Compile& c, bool isConst) {
  ProStruct pro;
  pro.name = c.TokenText();
  c.SetFirstPosition(pro, c.m_line, c.m_column - c.m_tokenLen, c.m_column);
  pro.isDeclared = true;
  pro.isConst = isConst;
  return pro;
}

// `state`, with which the reader of a class's or a module's body ends it;
// when the text ended inside the body (at its end, or at a member that
// failed there), the body is said to be left open.
COMPILE_STATE SayLeftOpen(Compile& c, COMPILE_STATE state) {
  if (state == CS_END || (state == CS_ERROR && c.m_cur >= c.m_end))
    c.AddShiftedError("missing '}'");
  return state;
}

}  // namespace

COMPILE_STATE Compile::ReadModule() {
  const std::string doc = TakeNotes(m_notes);

  if (!ReadDeclaredName(*this, "missing module name", "module name must be a string"))
    return CS_ERROR;

  ModuleStruct mod;
  mod.name = TokenText();
  mod.nameStartCol = m_column - m_tokenLen;
  mod.nameEndCol = m_column;
  mod.startLine = m_line;
  mod.file = m_owner;

  if (ReadCommandNoNotes() != CS_LEFT_BRACE) {
    AddTokenError("missing '{'");
    return CS_ERROR;
  }

  COMPILE_STATE state = CS_LEFT_BRACE;
  {
    ContextScope<ModuleStruct> scope(m_curModule, &mod);
    while (state != CS_END && state != CS_ERROR && state != CS_RIGHT_BRACE) {
      const COMPILE_STATE t = ReadCommandNoNotes();
      switch (t) {
        case CS_FUNCTION:
          state = ReadFunc(false);
          break;
        case CS_VAR:
          state = ReadVar(true);
          break;
        case CS_CONST:
          state = ReadConst();
          break;
        case CS_CLASS:
          state = ReadClass();
          break;
        case CS_RIGHT_BRACE:
        case CS_END:
          state = t;
          break;
        default:
          AddTokenError("error module parm!");
          state = ReadNextExpres(CS_NONE);
          break;
      }
    }
  }

  // A module is never given up once its body has begun: a failing member
  // ends it, and it is stored with what it holds so far.
  SayLeftOpen(*this, state);
  m_notes.clear();
  QualifyModuleResults(mod);
  mod.endLine = m_line;
  mod.doc = doc;
  m_modules[mod.name].push_back(std::move(mod));
  return state == CS_ERROR ? CS_ERROR : CS_NEXT;
}

COMPILE_STATE Compile::ReadClass() {
  const std::string doc = TakeNotes(m_notes);

  if (!ReadDeclaredName(*this, "missing class name", "class name must be a string"))
    return CS_ERROR;

  ClassStruct cls;
  cls.name = TokenText();
  cls.canNew = true;
  cls.nameStartCol = m_column - m_tokenLen;
  cls.nameEndCol = m_column;
  cls.startLine = m_line;
  if (m_curModule) cls.moduleName = m_curModule->name;

  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_EXTENDS) {
    if (!ReadDeclaredName(*this, "missing class name", "class name must be a string"))
      return CS_ERROR;
    cls.baseName = TokenText();
    t = ReadCommandNoNotes();
  }
  if (t != CS_LEFT_BRACE) {
    AddTokenError("missing '{'");
    return CS_ERROR;
  }

  cls.curAccess = CS_PUBLIC;
  COMPILE_STATE state = CS_LEFT_BRACE;
  {
    ContextScope<ClassStruct> scope(m_curClass, &cls);
    while (state != CS_END && state != CS_ERROR && state != CS_RIGHT_BRACE) {
      t = ReadCommandNoNotes();
      if (t == CS_FUNCTION || t == CS_VAR) {
        state = t == CS_FUNCTION ? ReadFunc(false) : ReadVar(false);
        // A member that fails takes its class with it.
        if (state == CS_ERROR) return SayLeftOpen(*this, state);
      } else if (t == CS_VIRTUAL) {
        if (ReadCommandNoNotes() == CS_FUNCTION) {
          state = ReadFunc(true);
          if (state == CS_ERROR) return SayLeftOpen(*this, state);
        } else {
          // Read again as the next member; a "}" or the end of the text
          // then ends the body.
          AddTokenError("error class parm!");
          GiveBackToken();
          state = CS_NEXT;
        }
      } else if (IsAccessWord(t)) {
        cls.curAccess = t;
        const COMPILE_STATE colon = ReadCommandNoNotes();
        if (colon != CS_COLON) {
          AddTokenError("missing ':'!");
          // The token is dropped, unless it ends the body.
          if (colon == CS_RIGHT_BRACE || colon == CS_END || colon == CS_ERROR) state = colon;
        }
      } else if (t == CS_RIGHT_BRACE || t == CS_END) {
        state = t;
      } else {
        AddTokenError("error class parm!");
        state = ReadNextExpres(CS_NONE);
      }
    }
  }

  SayLeftOpen(*this, state);
  m_notes.clear();
  cls.endLine = m_line;
  cls.ctorDocs.assign(1, doc);
  cls.ctorExamples.assign(1, std::string());
  if (m_curModule) {
    // The module's own record under the short name, and a copy for lookups
    // by qualified name. Each table keeps the first record of a name.
    m_classes.emplace(m_curModule->name + "::" + cls.name, cls);
    const std::string shortName = cls.name;
    m_curModule->classes.emplace(shortName, std::move(cls));
  } else {
    const std::string name = cls.name;
    m_classes.emplace(name, std::move(cls));
  }
  return state == CS_ERROR ? CS_ERROR : CS_NEXT;
}

COMPILE_STATE Compile::ReadFunc(bool bodyOptional) {
  FuncStruct fn;
  fn.doc = TakeNotes(m_notes);

  if (!ReadDeclaredName(*this, "missing function name", "func name must be a string"))
    return CS_ERROR;

  fn.startLine = m_line;
  fn.name = TokenText();
  fn.nameStartCol = m_column - m_tokenLen;
  fn.nameEndCol = m_column;
  bool duplicate;
  if (m_curClass) {
    fn.access = m_curClass->curAccess;
    fn.className = m_curClass->name;
    fn.moduleName = m_curClass->moduleName;
    duplicate = m_curClass->GetNameFunc(fn.name) != nullptr;
  } else {
    fn.access = CS_PUBLIC;
    if (m_curModule) {
      fn.moduleName = m_curModule->name;
      duplicate = m_curModule->GetNameFunc(fn.name) != nullptr;
    } else {
      duplicate = m_globeFuncs.count(fn.name) != 0;
    }
  }
  // Reported, and read all the same.
  if (duplicate) AddLengthError("func name duplicate definition");

  COMPILE_STATE t = ReadCommandNoNotes();
  if (t != CS_LEFT_PAREN) {
    AddTokenError("missing '('");
    if (t != CS_WORD && t != CS_RIGHT_PAREN && t != CS_COMMA) return CS_ERROR;
    // Read as if "(" had stood there.
    GiveBackToken();
  }

  // Parameters, each optionally with a default value; a "," between two
  // names may be left out. Their names are gathered in a list that keeps
  // its capacity from function to function, and copied once.
  std::vector<std::string>& parms = m_parmNames;
  parms.clear();
  t = ReadCommandNoNotes();
  for (;;) {
    if (t == CS_END || t == CS_RIGHT_PAREN) break;
    if (t == CS_LEFT_BRACE) {
      AddTokenError("missing ')'");
      GiveBackToken();
      break;
    }
    if (t != CS_WORD) {
      AddTokenError("missing parm name");
      if (t != CS_COMMA) return CS_ERROR;
      t = ReadCommandNoNotes();
      continue;
    }
    if (CheckNum() != 0) AddTokenError("func parm must be a string");
    ProStruct parm = DeclaredPro(*this, false);
    parms.push_back(parm.name);
    // A repeated name replaces the earlier record; parms lists it twice.
    fn.locals.insert_or_assign(parms.back(), std::move(parm));

    t = ReadCommandNoNotes();
    if (t == CS_ASSIGN) {
      if (ReadRight(CS_NONE, CS_COMMA, nullptr, nullptr, true) == CS_ERROR) return CS_ERROR;
      t = ReadCommandNoNotes();
    }
    if (t == CS_COMMA) t = ReadCommandNoNotes();
  }
  fn.parms.assign(parms.begin(), parms.end());

  // A callback method of a built-in class learns its parameters' classes
  // from the catalog.
  if (m_curClass && NormalClass::m_pThis) {
    if (ClassFuncParmType* row = NormalClass::m_pThis->GetClassFuncParmType(
            fn.name, static_cast<int>(fn.parms.size()))) {
      for (size_t i = 0; i < fn.parms.size() && i < row->parmTypes.size(); ++i)
        fn.locals[fn.parms[i]].AddClassName(row->parmTypes[i]);
    }
  }

  ContextScope<FuncStruct> scope(m_curFunc, &fn);
  t = ReadCommandNoNotes();
  if (t == CS_SEMICOLON && bodyOptional) {
    fn.endLine = m_line;
  } else {
    const bool braced = t == CS_LEFT_BRACE;
    if (!braced) {
      // The body is read as if "{" had stood there.
      AddTokenError("missing '{'");
      GiveBackToken();
    }
    COMPILE_STATE r = ReadExpres(CS_RIGHT_BRACE);
    for (;;) {
      if (r == CS_ERROR) r = ReadNextExpres(CS_NONE);
      if (r == CS_END || r == CS_RIGHT_BRACE) break;
      r = ReadExpres(CS_NONE);
    }
    // A body whose "{" is missing has been reported already.
    if (r == CS_END && braced) AddShiftedError("missing '}'");
    fn.endLine = m_line;
  }

  if (m_curClass) {
    m_curClass->methods.push_back(std::move(fn));
  } else if (m_curModule) {
    m_globeFuncs.emplace(m_curModule->name + "::" + fn.name, fn);
    m_curModule->funcs.push_back(std::move(fn));
  } else if (!duplicate) {
    // A second global function of one name is reported and not stored.
    const std::string name = fn.name;
    m_globeFuncs.emplace(name, std::move(fn));
  }
  m_notes.clear();
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadVar(bool topLevel) {
  std::string doc = TakeNotes(m_notes);
  // Only the first variable of a declaration receives the documentation.
  bool first = true;

  // The context decides where a finished variable goes.
  // The record is used up: it is moved into its table.
  auto store = [this, topLevel](ProStruct& pro) {
    std::string name = pro.name;
    if (m_curFunc)
      m_curFunc->AddProperty(std::move(name), std::move(pro));
    else if (m_curClass)
      m_curClass->properties.emplace(std::move(name), std::move(pro));
    else if (m_curModule)
      m_curModule->vars.emplace(std::move(name), std::move(pro));
    else if (topLevel)
      m_globeVars.emplace(std::move(name), std::move(pro));
  };

  for (;;) {
    COMPILE_STATE t = ReadCommandNoNotes();
    if (t != CS_WORD) {
      // A declaration without a name is reported as a constant without a
      // name is. A ";" there ends it; a "}" or the end of the text is left
      // to the enclosing reader; anything else is skipped like the rest of
      // a broken statement. The variables named before it stay.
      AddShiftedError("missing expression");
      if (t == CS_RIGHT_BRACE) {
        GiveBackToken();
        return CS_NEXT;
      }
      if (t == CS_END) return CS_END;
      // A malformed literal there has been reported by the lexer and is
      // consumed: the skip starts after it, so that it does not take the
      // enclosing class or module with it.
      if (t == CS_ERROR) return ReadNextExpres(CS_NONE);
      return ReadNextExpres(t);
    }
    if (CheckNum() != 0) AddTokenError("var name must be a string");

    ProStruct pro = DeclaredPro(*this, false);
    if (first) pro.doc = doc;
    first = false;
    pro.access = m_curClass ? m_curClass->curAccess : CS_PUBLIC;

    t = ReadCommandNoNotes();
    if (t == CS_ASSIGN) {
      {
        ContextScope<ProStruct> scope(m_curPro, &pro);
        const COMPILE_STATE valueFirst = ReadCommandNoNotes();
        PathList& path = m_valuePath;
        path.names.clear();
        path.isCall.clear();
        if (ReadRight(valueFirst, CS_SEMICOLON, &path, nullptr, true) == CS_ERROR) return CS_ERROR;
        if ((valueFirst == CS_LEFT_BRACE || valueFirst == CS_LEFT_BRACKET ||
             valueFirst == CS_NEW) &&
            !pro.classNames.empty())
          AddProAssignType(&pro, pro.classNames, false);
        else
          ReadUnknownAssign(&path);
      }
      t = ReadCommandNoNotes();
      if (t == CS_SEMICOLON) AppendTrailingNote(pro.doc, ReadTrailingNote());
      store(pro);
      if (t == CS_SEMICOLON) return CS_SEMICOLON;
      if (t == CS_COMMA) continue;
      // Stored all the same. A "}" is the enclosing body's.
      if (t == CS_RIGHT_BRACE) GiveBackToken();
      AddShiftedError("missing ';'");
      return CS_ERROR;
    }
    if (t == CS_SEMICOLON) {
      AppendTrailingNote(pro.doc, ReadTrailingNote());
      store(pro);
      return CS_NEXT;
    }
    if (t == CS_COMMA) {
      store(pro);
      continue;
    }
    if (t == CS_RIGHT_BRACE) GiveBackToken();
    AddShiftedError("missing ';'");
    return CS_ERROR;
  }
}

COMPILE_STATE Compile::ReadConst() {
  if (ReadCommandNoNotes() != CS_WORD) {
    AddShiftedError("missing expression");
    return ReadNextExpres(CS_NONE);
  }
  if (CheckNum() != 0) AddTokenError("const name must be a string");

  ProStruct pro = DeclaredPro(*this, true);
  pro.doc = TakeNotes(m_notes);

  COMPILE_STATE t = ReadCommandNoNotes();
  if (t == CS_ASSIGN) {
    // The value is its tokens' texts joined by one blank.
    for (;;) {
      t = ReadCommandNoNotes();
      if (t == CS_COMMA || t == CS_SEMICOLON || t == CS_RIGHT_BRACE || t == CS_END || t == CS_ERROR)
        break;
      if (!pro.constValue.empty()) pro.constValue += ' ';
      pro.constValue.append(m_token, static_cast<size_t>(m_tokenLen));
    }
  }
  if (t == CS_SEMICOLON) AppendTrailingNote(pro.doc, ReadTrailingNote());

  const std::string name = pro.name;
  if (m_curModule)
    m_curModule->consts.emplace(name, std::move(pro));
  else
    m_globeConsts.emplace(name, std::move(pro));
  // ";" ends the declaration; a "}" closes the enclosing module; after ","
  // the rest of the list is skipped.
  return ReadNextExpres(t);
}

COMPILE_STATE Compile::ReadFreeBrace() {
  // The block opens no scope: its variables are locals of the function.
  COMPILE_STATE r = ReadExpres(CS_RIGHT_BRACE);
  for (;;) {
    if (r == CS_ERROR) r = ReadNextExpres(CS_NONE);
    if (r == CS_RIGHT_BRACE) return CS_SEMICOLON;
    if (r == CS_END) return CS_END;
    r = ReadExpres(CS_NONE);
  }
}
