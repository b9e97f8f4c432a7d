#pragma once

// The analyzer of one Orvane document: its lexer, the parse driver, the
// tables of the symbols it declares, its error and import lists, the type
// facts gathered while reading, and the context of the parse in progress.
//
// The member functions live in files by concern:
//   Compile.cpp              object, Clear, Init, top-level driver, imports,
//                            error recording, recovery (ReadNextExpres)
//   CompileLexer.cpp         tokens, literals, documentation comments
//   CompileLookup.cpp        lookups by line and by name on the tables
//   CompileLineScope.cpp     the scope of one line, made of those lookups
//   CompileDeclarations.cpp  module, class, function, var and const readers
//   CompileInference.cpp     recording and querying the type facts
//   CompileExpressions.cpp   the expression reader
//   CompileTypeFacts.cpp     type facts of assignments, arguments, returns
//   CompileStatements.cpp    the statement reader
//
// Everything is public: the workspace, the document and the completion
// builders read the tables directly, and tests inspect them.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CompileState.h"
#include "LineScope.h"
#include "ModelStruct.h"

class CodeFile;

class Compile {
 public:
  // ------------------------------------------------------------------
  // Type-fact records (type inference). Plain values, copied member-wise.
  // ------------------------------------------------------------------

  // One group of direct facts: classes and base types a name may hold or
  // return, gathered in one (inClass, moduleName) context.
  struct FUNC_RETURN_TYPE {
    std::vector<std::string> classTypes;
    std::vector<std::string> baseTypes;
    bool inClass = false;
    std::string moduleName;
    std::string qualifier;
  };

  // One deferred fact: the name receives whatever sourceName holds (or
  // returns, when sourceIsFunc).
  struct PRO_ASSIGN_INFO {
    std::string sourceName;
    bool sourceIsFunc = false;
    std::string parmFuncName;
    int parmIndex = -1;
    std::string spare;
    std::string targetModule;
    std::string context;
  };

  // One argument of one recorded call.
  struct FUNC_CALL_PARM {
    std::string argName;
    std::vector<std::string> classTypes;
    std::vector<std::string> baseTypes;
    bool inClass = false;
    bool argIsFunc = false;
    std::string argModule;
    std::string parmFuncName;
    int parmIndex = -1;
  };

  // One recorded call: its arguments in order.
  struct FUNC_PARM_TYPE {
    std::vector<FUNC_CALL_PARM> args;
  };

  // Size of the token buffer, allocated once per object.
  static constexpr int TOKEN_BUFFER_SIZE = 1048576;
  // A word stops growing at this many bytes; its rest is the next token.
  static constexpr int MAX_WORD_LEN = 1048574;
  // A string literal whose body reaches this many bytes is malformed.
  static constexpr int MAX_STRING_LEN = 1048575;

  // ------------------------------------------------------------------
  // Data, in this order.
  // ------------------------------------------------------------------

  // Lexer state.
  const char* m_tokenStart = nullptr;  // first byte of the current token
  const char* m_cur = nullptr;         // read position
  const char* m_end = nullptr;         // one past the last byte of the text
  int m_line = 0;                      // current line, 0-based
  int m_column = 0;                    // bytes from the line start to m_cur
  int m_tokenColumn = 0;               // column of the current token's first byte
  char* m_token = nullptr;             // token buffer, NUL-terminated text
  int m_tokenLen = 0;                  // bytes in the token buffer
  // Line of the current token's first byte, saved with m_tokenStart so that
  // giving back a token that spanned a line break restores the line too.
  int m_tokenLine = 0;
  // First byte of the last malformed literal reported, so that a literal
  // given back and read again is reported once.
  const char* m_literalErrorAt = nullptr;
  // The code of the last token ReadCommandNoNotes delivered; CS_NONE once
  // anything else has been read.
  COMPILE_STATE m_lastCode = CS_NONE;
  // That token once given back: the next ReadCommandNoNotes at its start
  // delivers it again from the token buffer instead of reading it, unless
  // something was read in between (at is null then).
  struct GivenBack {
    const char* at = nullptr;
    const char* end = nullptr;
    int endLine = 0;
    int endColumn = 0;
    int len = 0;
    COMPILE_STATE code = CS_NONE;
  } m_replay;

  std::vector<ErrorStruct> m_errors;               // in the order raised
  std::vector<ImportStruct> m_imports;             // in source order
  std::map<std::string, ProStruct> m_globeVars;    // top-level variables
  std::map<std::string, FuncStruct> m_globeFuncs;  // top-level functions, and "M::f" copies
  std::map<std::string, ClassStruct> m_classes;    // top-level classes, and "M::C" copies
  std::map<std::string, ProStruct> m_globeConsts;  // top-level constants
  std::map<std::string, std::vector<ModuleStruct>> m_modules;  // declarations per module name

  // Context of the parse: the records the enclosing readers are building
  // (local values of those readers, never table entries); null between
  // top-level declarations.
  ProStruct* m_curPro = nullptr;
  FuncStruct* m_curFunc = nullptr;
  ClassStruct* m_curClass = nullptr;
  ModuleStruct* m_curModule = nullptr;

  // Type facts, keyed by bare names.
  std::map<std::string, std::vector<FUNC_RETURN_TYPE>> m_funcReturnTypes;
  std::map<std::string, std::vector<FUNC_RETURN_TYPE>> m_proTypes;
  std::map<std::string, std::vector<PRO_ASSIGN_INFO>> m_proAssignInfos;
  std::map<std::string, std::vector<PRO_ASSIGN_INFO>> m_funcReturnInfos;
  std::map<std::string, std::vector<FUNC_PARM_TYPE>> m_funcCallParms;

  CodeFile* m_owner = nullptr;  // the document that embeds this object; not owned
  std::string m_notes;          // documentation gathered from comments

  // Names already asked by the type queries; emptied (ClearFindSets) in
  // every document before each top-level query.
  std::set<std::string> m_findProSet;
  std::set<std::string> m_findFuncSet;
  std::set<std::string> m_findParmSet;

  // Nesting depth of the recursive readers (expressions, statements,
  // blocks), so that deeply nested input is bounded instead of exhausting
  // the stack. Reset by Clear.
  int m_depth = 0;
  static constexpr int MAX_DEPTH = 256;

  // ------------------------------------------------------------------
  // Object, parse driver, imports, errors, recovery (Compile.cpp)
  // ------------------------------------------------------------------

  explicit Compile(CodeFile* owner);
  ~Compile();
  Compile(const Compile&) = delete;
  Compile& operator=(const Compile&) = delete;

  // Empties the tables, the error and import lists and the facts; resets
  // the counters and the context. Keeps the token buffer, the lexer
  // pointers, m_notes, m_owner and the three query sets.
  void Clear();

  // Parses the NUL-terminated text of a document from scratch.
  void Init(const char* text);
  // Parses exactly len bytes (a byte span; no terminating NUL needed).
  void Init(const char* text, size_t len);
  // Starts the lexer on a text without parsing it: Clear, skip a byte-order
  // mark, point the read position at the first byte, drop the comments the
  // last text left unused. Init begins with it.
  void BeginText(const char* text, size_t len);

  // Error recovery: skips the rest of a broken statement. CS_NONE reads the
  // first token first. Returns CS_NEXT after ";" (or with "function"/"var"
  // given back), CS_RIGHT_BRACE after "}", CS_END or CS_ERROR.
  COMPILE_STATE ReadNextExpres(COMPILE_STATE state);

  // The import statement, after "import": one path, an optional ";".
  COMPILE_STATE ReadImport();

  // Gives the current token back: the next read delivers it again.
  void GiveBackToken();

  // The one place where errors are appended; the range is clamped so that
  // 0 <= startCol <= endCol.
  void AddError(int line, int startCol, int endCol, const std::string& message);
  // The three ranges, all on line m_line:
  //   token range   m_tokenColumn .. m_column
  //   length range  m_column - m_tokenLen .. m_column
  //   shifted range m_column - m_tokenLen + 1 .. m_column + 1
  void AddTokenError(const std::string& message);
  void AddLengthError(const std::string& message);
  void AddShiftedError(const std::string& message);

  // The text of the current token (its first m_tokenLen bytes).
  std::string TokenText() const;

  // ------------------------------------------------------------------
  // Lexer (CompileLexer.cpp)
  // ------------------------------------------------------------------

  // Reads one token, appending its text at m_tokenLen. In path mode "/" and
  // "." are word bytes.
  COMPILE_STATE ReadCommand(bool pathMode);
  // The parser's reader: the next token that is not a comment; comments
  // before a declaration keyword are kept in m_notes.
  COMPILE_STATE ReadCommandNoNotes();
  // Keyword code of a NUL-terminated word, or CS_WORD.
  COMPILE_STATE CheckCommand(const char* word);
  COMPILE_STATE CheckCommand(const char* word, size_t len);
  // Literal class: 0 none, 1 decimal int, 2 "0b", 3 "0o", 4 "0x", 5 decimal
  // with a point, 6 false, 7 true, 8 null. Null means the current token.
  int CheckNum(const char* text = nullptr);
  static int CheckNum(const char* text, size_t len);
  // An integer literal whose magnitude does not fit in 32 bits. Null means
  // the current token.
  bool IsLongLiteral(const char* text = nullptr);
  static bool IsLongLiteral(const char* text, size_t len);
  // The keywords that begin a top-level declaration ("import", "function",
  // "var", "const", "class", "@jit", "@logger", "module"): comments before
  // them are kept as documentation.
  static bool IsDeclarationKeyword(COMPILE_STATE st);
  // After the ";" of a var or const: a comment on the same line, or "".
  std::string ReadTrailingNote();

  COMPILE_STATE ReadString();
  COMPILE_STATE ReadChar();
  // The error of a malformed literal, from its first byte to endColumn on
  // `line`; once for a literal however often it is read.
  void ReportMalformedLiteral(int line, int endColumn, const char* message);
  void ReadNotes();
  void ReadNotesMulLine();

  // ------------------------------------------------------------------
  // Lookups on the tables and the parse context (CompileLookup.cpp)
  // ------------------------------------------------------------------

  ClassStruct* GetLineClass(int line);
  ModuleStruct* GetLineModule(int line);
  FuncStruct* GetLineFunc(int line);
  FuncStruct* GetGlobeFunc(const std::string& name);
  std::vector<ModuleStruct>* GetModule(const std::string& name);
  ProStruct* GetGlobeProperty(const std::string& name);
  ProStruct* GetFuncProperty(const std::string& funcName, const std::string& name);
  ClassStruct* GetClass(const std::string& name);
  // During the parse: the locals of the function being read, else the
  // properties of the class being read, else the global variables.
  ProStruct* GetCompileProperty(const std::string& name);

  // ------------------------------------------------------------------
  // The scope of one line (CompileLineScope.cpp)
  // ------------------------------------------------------------------

  // Every record of the tables whose range holds the line, as the lookups
  // by line find them.
  LineScope GetLineScope(int line);

  // ------------------------------------------------------------------
  // Type inference: recording and querying the facts
  // (CompileInference.cpp)
  // ------------------------------------------------------------------

  void AddFuncReturnType(FuncStruct* func, const std::vector<std::string>& types, bool isBase);
  void AddProAssignType(ProStruct* pro, const std::vector<std::string>& types, bool isBase);
  void AddFuncReturnInfo(const std::string& funcName, const std::string& sourceName,
                         bool sourceIsFunc, const std::string& parmFuncName, int parmIndex);
  void AddProAssignInfo(ProStruct* pro, const std::string& sourceName, const std::string& context,
                        bool sourceIsFunc, const std::string& parmFuncName, int parmIndex);

  void FindProStructType(const std::string& name, std::vector<std::string>& classTypes,
                         std::vector<std::string>* baseTypes);
  void FindFuncReturnType(const std::string& funcName, std::vector<std::string>& classTypes,
                          std::vector<std::string>* baseTypes);
  void FindFuncParmType(const std::string& funcName, int index,
                        std::vector<std::string>& classTypes, std::vector<std::string>* baseTypes);
  // The same queries of several documents, in the given order: the answer
  // of asking each document in turn, but gathered by one query, so that a
  // workspace of many documents builds one answer list instead of one per
  // document. Inside a running query they are collected as the single
  // document queries are.
  static void FindProStructType(const std::vector<Compile*>& docs, const std::string& name,
                                std::vector<std::string>& classTypes,
                                std::vector<std::string>* baseTypes);
  static void FindFuncReturnType(const std::vector<Compile*>& docs, const std::string& funcName,
                                 std::vector<std::string>& classTypes,
                                 std::vector<std::string>* baseTypes);
  static void FindFuncParmType(const std::vector<Compile*>& docs, const std::string& funcName,
                               int index, std::vector<std::string>& classTypes,
                               std::vector<std::string>* baseTypes);
  // Empties the three sets of names already asked.
  void ClearFindSets();

  // ------------------------------------------------------------------
  // Declarations: module, class, function, var, const, nested block
  // (CompileDeclarations.cpp)
  // ------------------------------------------------------------------

  COMPILE_STATE ReadModule();
  COMPILE_STATE ReadClass();
  COMPILE_STATE ReadFunc(bool bodyOptional);
  COMPILE_STATE ReadVar(bool topLevel);
  COMPILE_STATE ReadConst();
  COMPILE_STATE ReadFreeBrace();

  // ------------------------------------------------------------------
  // Expressions (CompileExpressions.cpp)
  // ------------------------------------------------------------------

  COMPILE_STATE ReadRight(COMPILE_STATE first, COMPILE_STATE end, PathList* path,
                          std::vector<std::string>* types, bool firstOperand);
  COMPILE_STATE ReadFuncParm(COMPILE_STATE first, std::vector<FUNC_CALL_PARM>& args);
  COMPILE_STATE ReadBracketParm(COMPILE_STATE first);

  // ------------------------------------------------------------------
  // Type facts of assignments, arguments and returns
  // (CompileTypeFacts.cpp)
  // ------------------------------------------------------------------

  COMPILE_STATE ReadUnknownAssign(PathList* path);
  COMPILE_STATE ReadUnknownCallFunc(PathList* path, FUNC_CALL_PARM& arg);
  COMPILE_STATE ReadReturn();
  // At the end of a module's body: the results of its functions and of its
  // classes' methods that name a class of the module by its short name
  // name it «M::C», the name under which the class is found.
  void QualifyModuleResults(ModuleStruct& module);

  // ------------------------------------------------------------------
  // Statements (CompileStatements.cpp)
  // ------------------------------------------------------------------

  COMPILE_STATE ReadExpres(COMPILE_STATE context);
  COMPILE_STATE ReadExpresValue(COMPILE_STATE first, COMPILE_STATE context);
  COMPILE_STATE ReadIF(COMPILE_STATE context);
  COMPILE_STATE ReadWhile();
  COMPILE_STATE ReadDoWhile();
  COMPILE_STATE ReadFor();
  COMPILE_STATE ReadForEach();
  COMPILE_STATE ReadTry();
  COMPILE_STATE ReadSwitch();
  COMPILE_STATE ReadCase();
  COMPILE_STATE ReadDefault();
  COMPILE_STATE ReadSuper();
  COMPILE_STATE ReadLeftUnKnow(bool isSuper, COMPILE_STATE first, COMPILE_STATE end);

  // ------------------------------------------------------------------
  // Helpers of the expression, type-fact and statement readers
  // ------------------------------------------------------------------

  // Counts one level of nesting of the recursive readers for as long as it
  // lives; past MAX_DEPTH the reader reports and returns CS_ERROR.
  struct DepthGuard {
    Compile& c;
    explicit DepthGuard(Compile& compile) : c(compile) { ++c.m_depth; }
    ~DepthGuard() { --c.m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool TooDeep() const { return c.m_depth > MAX_DEPTH; }
  };
  // Points m_curPro at another variable (or none) for as long as it lives.
  struct CurProScope {
    Compile& c;
    ProStruct* saved;
    CurProScope(Compile& compile, ProStruct* pro) : c(compile), saved(compile.m_curPro) {
      c.m_curPro = pro;
    }
    ~CurProScope() { c.m_curPro = saved; }
    CurProScope(const CurProScope&) = delete;
    CurProScope& operator=(const CurProScope&) = delete;
  };
  struct StatementWord;

  // The 18 infix operators of expressions ("=" and the compound assignments
  // are not among them).
  static bool IsInfixOperator(COMPILE_STATE t);

  // Every call in m_funcCallParms by a hash of its name and signature (the
  // argument count, each argName and classTypes), so that an equal call is
  // found without comparing with every earlier call of the name. A hash
  // table chained through one list: m_callHeads holds, per bucket, the
  // position in m_callRefs of the bucket's newest reference (or NO_CALL),
  // each reference the one before it in its bucket. Emptying it keeps both
  // lists' capacity, so that a parse allocates nothing for it once the
  // parse before has reached its size.
  struct CallRef {
    uint64_t hash;
    const std::string* name;  // the key in m_funcCallParms
    size_t index;             // the call's position in that entry
    uint32_t next;            // the reference before it in its bucket, or NO_CALL
  };
  static constexpr uint32_t NO_CALL = 0xffffffffu;
  std::vector<CallRef> m_callRefs;
  std::vector<uint32_t> m_callHeads;  // a power of two of buckets, or none
  void ClearCallIndex();
  void AddCallRef(const CallRef& ref);
  // The access path of an assigned, initialised or returned value; one
  // object reused by every such statement, so that its lists keep their
  // capacity.
  PathList m_valuePath;
  // The access path and the literal classes of the argument being read, one
  // pair per nesting level of argument lists, reused in the same way; a
  // deque, so that a new level leaves the outer ones where they are.
  struct ArgumentScratch {
    PathList path;
    std::vector<std::string> types;
  };
  std::deque<ArgumentScratch> m_argScratch;
  size_t m_argDepth = 0;
  // The parameter names of the function being declared, reused likewise.
  std::vector<std::string> m_parmNames;

  // During Init only: the position lists (lines, startCols, endCols) of the
  // records of the parse before, emptied, for the records of this parse to
  // take instead of allocating their own; the rest is freed when the parse
  // ends. Records differ only in their lists' spare capacity.
  std::vector<std::vector<int>> m_sparePositions;
  // Moves the position lists of every record in the tables to
  // m_sparePositions.
  void KeepPositionLists();
  // Gives a new record its first position, in lists taken from
  // m_sparePositions while there are any.
  void SetFirstPosition(ProStruct& pro, int line, int startCol, int endCol);

  // Appends one call to m_funcCallParms[name]; with skipEqual, not when an
  // equal call is already recorded under that name.
  void AddFuncCall(const std::string& name, std::vector<FUNC_CALL_PARM>& args, bool skipEqual);
  void AddLiteralClass(const std::string& className, std::vector<std::string>* types);
  COMPILE_STATE ReadParenthesized();
  COMPILE_STATE ReadLiteralOperand(COMPILE_STATE end, bool& firstOperand, COMPILE_STATE& next);
  COMPILE_STATE ReadConditionalMiddle();
  COMPILE_STATE ReadOperandChain(std::string name, bool prefixed, COMPILE_STATE end, PathList* path,
                                 COMPILE_STATE& next, bool& firstOperand);
  COMPILE_STATE ReadMapLiteral(std::vector<std::string>* types);
  COMPILE_STATE ReadArrayLiteral(std::vector<std::string>* types);
  COMPILE_STATE ReadNewObject(std::vector<std::string>* types);

  std::vector<std::string> ReceiverClasses(const PathList& path);
  const std::vector<std::string>* ScriptPropertyClasses(const std::string& className,
                                                        const std::string& property);
  COMPILE_STATE SkipReturnRest();

  bool ReadExpected(COMPILE_STATE expected, const char* message);
  COMPILE_STATE Recover();
  COMPILE_STATE RecoverToNext();
  COMPILE_STATE ReadBlock(COMPILE_STATE context);
  COMPILE_STATE ReadBody(COMPILE_STATE context);
  COMPILE_STATE ReadBodyFrom(COMPILE_STATE first, COMPILE_STATE context);
  COMPILE_STATE SwitchHeadError(COMPILE_STATE t, const char* message);
  COMPILE_STATE ReadCaseColon();
  COMPILE_STATE ReadCaseBody();
  void SkipRestOfBlock(COMPILE_STATE t);
  COMPILE_STATE ReadWordStatement(bool isSuper, COMPILE_STATE end, COMPILE_STATE& nextEnd);
  COMPILE_STATE ReadAssignment(const StatementWord& word, COMPILE_STATE op, COMPILE_STATE end);
  COMPILE_STATE ReadConditionalStatement(const StatementWord& word, COMPILE_STATE end,
                                         COMPILE_STATE& nextEnd);
  void AddWordError(const StatementWord& word, const std::string& message);
  void AddWordShiftedError(const StatementWord& word, const std::string& message);

 private:
  // Lexer internals (CompileLexer.cpp).
  void Advance();
  void MoveTo(const char* to);
  void StoreByte(char c);
  COMPILE_STATE ReadWord(bool pathMode);
};
