// The Compile object, the parse driver (the top level of a document), the
// import statement, error recording and the error recovery.

#include "Compile.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "ConvertString.h"

Compile::Compile(CodeFile* owner) : m_owner(owner) {
  m_token = new char[TOKEN_BUFFER_SIZE];
  m_token[0] = '\0';
  Clear();
}

Compile::~Compile() { delete[] m_token; }

void Compile::Clear() {
  m_line = 0;
  m_column = 0;
  m_tokenColumn = 0;
  m_tokenLen = 0;
  m_tokenLine = 0;
  m_curPro = nullptr;
  m_curFunc = nullptr;
  m_curClass = nullptr;
  m_curModule = nullptr;
  m_depth = 0;
  m_errors.clear();
  m_imports.clear();
  m_globeVars.clear();
  m_globeFuncs.clear();
  m_classes.clear();
  m_globeConsts.clear();
  m_modules.clear();
  m_funcReturnTypes.clear();
  m_proTypes.clear();
  m_proAssignInfos.clear();
  m_funcReturnInfos.clear();
  m_funcCallParms.clear();
  ClearCallIndex();
}

void Compile::Init(const char* text) { Init(text, text ? strlen(text) : 0); }

void Compile::BeginText(const char* text, size_t len) {
  Clear();
  if (!text) len = 0;
  // A UTF-8 byte-order mark is skipped; the first line's columns count from
  // after it. It needs more than two bytes of text.
  if (size_t bom = Utf8BomLength(text, len)) {
    text += bom;
    len -= bom;
  }
  static const char kEmpty[] = "";
  if (!text) text = kEmpty;
  m_cur = text;
  m_end = text + len;
  m_tokenStart = text;
  m_literalErrorAt = nullptr;
  m_replay.at = nullptr;
  m_lastCode = CS_NONE;
  // Comments kept for a declaration keyword that ended the last text belong
  // to no declaration of this one.
  m_notes.clear();
  m_tokenLen = 0;
  m_token[0] = '\0';
}

namespace {

template <class Table, class Visit>
void ForEachRecord(Table& table, const Visit& visit) {
  for (auto& entry : table) visit(entry.second);
}

template <class Visit>
void ForEachLocal(std::vector<FuncStruct>& funcs, const Visit& visit) {
  for (FuncStruct& f : funcs) ForEachRecord(f.locals, visit);
}

template <class Visit>
void ForEachProperty(ClassStruct& cls, const Visit& visit) {
  ForEachRecord(cls.properties, visit);
  ForEachLocal(cls.methods, visit);
}

// Every variable, constant, property and local in the tables of `c`,
// copies included.
template <class Visit>
void ForEachTableRecord(Compile& c, const Visit& visit) {
  ForEachRecord(c.m_globeVars, visit);
  ForEachRecord(c.m_globeConsts, visit);
  for (auto& f : c.m_globeFuncs) ForEachRecord(f.second.locals, visit);
  for (auto& cls : c.m_classes) ForEachProperty(cls.second, visit);
  for (auto& decls : c.m_modules) {
    for (ModuleStruct& m : decls.second) {
      ForEachRecord(m.vars, visit);
      ForEachRecord(m.consts, visit);
      ForEachLocal(m.funcs, visit);
      for (auto& cls : m.classes) ForEachProperty(cls.second, visit);
    }
  }
}

}  // namespace

void Compile::KeepPositionLists() {
  // Counted first, so that the list of spares is no larger than they are.
  size_t count = 0;
  ForEachTableRecord(*this, [&count](ProStruct& pro) {
    for (std::vector<int>* list : {&pro.lines, &pro.startCols, &pro.endCols})
      if (list->capacity() != 0) ++count;
  });
  m_sparePositions.reserve(count);
  ForEachTableRecord(*this, [this](ProStruct& pro) {
    for (std::vector<int>* list : {&pro.lines, &pro.startCols, &pro.endCols})
      if (list->capacity() != 0) m_sparePositions.push_back(std::move(*list));
  });
}

void Compile::SetFirstPosition(ProStruct& pro, int line, int startCol, int endCol) {
  for (std::vector<int>* list : {&pro.lines, &pro.startCols, &pro.endCols}) {
    if (list->capacity() == 0 && !m_sparePositions.empty()) {
      *list = std::move(m_sparePositions.back());
      m_sparePositions.pop_back();
      list->clear();
      // The list of spares goes as soon as it is used up.
      if (m_sparePositions.empty()) std::vector<std::vector<int>>().swap(m_sparePositions);
    }
  }
  pro.lines.push_back(line);
  pro.startCols.push_back(startCol);
  pro.endCols.push_back(endCol);
}

void Compile::Init(const char* text, size_t len) {
  // The records of this parse take the position lists of the last one
  // instead of allocating their own; the lists left over are freed at the
  // end, so that no more is held between parses than before.
  KeepPositionLists();
  struct ReleaseSpares {
    std::vector<std::vector<int>>& spares;
    ~ReleaseSpares() { std::vector<std::vector<int>>().swap(spares); }
  } release{m_sparePositions};
  BeginText(text, len);
  COMPILE_STATE state = CS_NONE;
  // Every reader consumes input or hands a token back to be read next; a
  // reader that handed back the same token again and again would stall the
  // parse, so a run of passes that gets no further drops one token.
  const char* furthest = m_cur;
  int stalled = 0;
  while (m_cur < m_end) {
    switch (state) {
      case CS_NONE:
      case CS_NEXT: {
        COMPILE_STATE t = ReadCommandNoNotes();
        if (t == CS_END || IsDeclarationKeyword(t)) {
          state = t;
        } else {
          // A statement cannot stand at the top level.
          m_notes.clear();
          AddError(m_line, 0, m_column, "missing ';'");
          state = CS_ERROR;
        }
        break;
      }
      case CS_END:
        return;
      case CS_IMPORT:
        state = ReadImport();
        break;
      case CS_FUNCTION:
        state = ReadFunc(false);
        break;
      case CS_VAR:
        state = ReadVar(true);
        if (state == CS_SEMICOLON) state = CS_NEXT;
        break;
      case CS_CONST:
        state = ReadConst();
        break;
      case CS_CLASS:
        state = ReadClass();
        break;
      case CS_MODULE:
        state = ReadModule();
        break;
      case CS_LOGGER: {
        COMPILE_STATE t = ReadCommandNoNotes();
        if (t == CS_FUNCTION) {
          state = ReadFunc(false);
        } else {
          AddLengthError(TokenText() + " can't be behind '@logger'.");
          state = CS_ERROR;
        }
        break;
      }
      case CS_ERROR:
        m_notes.clear();
        state = ReadNextExpres(CS_NONE);
        break;
      default:
        // "@jit", a stray "}" and whatever a reader handed over: skip to
        // where a declaration can begin, keeping the documentation.
        state = ReadNextExpres(CS_NONE);
        break;
    }
    m_curPro = nullptr;
    m_curFunc = nullptr;
    m_curClass = nullptr;
    m_curModule = nullptr;

    if (m_cur > furthest) {
      furthest = m_cur;
      stalled = 0;
    } else if (++stalled > 64) {
      ReadCommandNoNotes();
      m_notes.clear();
      state = CS_NEXT;
      stalled = 0;
    }
  }
}

// "import" and one path, read in path mode so that "/" and "." belong to it.
// The ";" after it is optional.
COMPILE_STATE Compile::ReadImport() {
  // The comments before "import" belong to it, and an import keeps no
  // documentation: they must not reach the declaration after it.
  m_notes.clear();
  m_tokenLen = 0;
  COMPILE_STATE t = ReadCommand(true);
  if (t != CS_WORD) {
    AddLengthError(TokenText() + " not is a modulename.");
    return CS_ERROR;
  }
  ImportStruct imp;
  imp.line = m_line;
  imp.name = TokenText();
  m_imports.push_back(imp);
  t = ReadCommandNoNotes();
  if (t != CS_END && t != CS_SEMICOLON) GiveBackToken();
  return CS_NEXT;
}

COMPILE_STATE Compile::ReadNextExpres(COMPILE_STATE state) {
  COMPILE_STATE t = state;
  if (state == CS_NONE) t = ReadCommandNoNotes();
  if (t == CS_RIGHT_BRACE) return CS_RIGHT_BRACE;
  // Only one level of braces is matched: an opening "{" swallows one "}".
  COMPILE_STATE opener = t;
  for (;;) {
    if (t == CS_END) return CS_END;
    if (t == CS_SEMICOLON) return CS_NEXT;
    if (t == CS_FUNCTION || t == CS_VAR) {
      GiveBackToken();
      return CS_NEXT;
    }
    if (t == CS_ERROR) return CS_ERROR;
    t = ReadCommandNoNotes();
    if (t == CS_RIGHT_BRACE) {
      if (opener != CS_LEFT_BRACE) return CS_RIGHT_BRACE;
      opener = CS_NONE;
    }
  }
}

void Compile::GiveBackToken() {
  // The end of the text has no bytes: giving it back moves nothing, and the
  // token column it keeps (the last real token's, which error ranges at the
  // end are taken from) is not the column of the read position.
  if (m_cur == m_tokenStart) return;
  // The parser's reader delivers it again from the token buffer.
  if (m_lastCode != CS_NONE) {
    m_replay.at = m_tokenStart;
    m_replay.end = m_cur;
    m_replay.endLine = m_line;
    m_replay.endColumn = m_column;
    m_replay.len = m_tokenLen;
    m_replay.code = m_lastCode;
  }
  m_cur = m_tokenStart;
  m_column = m_tokenColumn;
  m_line = m_tokenLine;
}

void Compile::AddError(int line, int startCol, int endCol, const std::string& message) {
  if (startCol < 0) startCol = 0;
  if (endCol < startCol) endCol = startCol;
  m_errors.push_back(ErrorStruct(line, startCol, endCol, message));
}

void Compile::AddTokenError(const std::string& message) {
  AddError(m_line, m_tokenColumn, m_column, message);
}

void Compile::AddLengthError(const std::string& message) {
  AddError(m_line, m_column - m_tokenLen, m_column, message);
}

void Compile::AddShiftedError(const std::string& message) {
  AddError(m_line, m_column - m_tokenLen + 1, m_column + 1, message);
}
