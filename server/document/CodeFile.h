// One source file the server knows: one the client opened, or one loaded
// because another document imports it.  Owned by the workspace; never
// replaced, so pointers to it stay valid until the client closes it (the
// documents that import it let go of it first).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Compile.h"
#include "CompileFormat.h"
#include "PositionEncoding.h"
#include "ProtocolDef.h"
#include "WideLines.h"
#include "WordAtCursor.h"

class CodeFile {
 public:
  CodeFile();
  CodeFile(const CodeFile&) = delete;
  CodeFile& operator=(const CodeFile&) = delete;

  bool m_opened = false;  // the client opened or changed it
  std::string m_uri;      // as the client last sent it, undecoded
  std::string m_dir;      // folder of its path, no trailing separator
  WideLines m_lines;      // one code point per element (m_lineTable's wide lines)
  std::string m_text;     // the whole text as last given, lone CRs read as LF
  int m_version = 0;      // what a new version is compared with; nothing changes it
  std::vector<std::string> m_importPaths;  // absolute paths of resolved imports
  std::vector<CodeFile*> m_importFiles;    // their documents (not owned)
  std::vector<std::string> m_importNames;  // their names as written
  // The text's own line break as the client sent it: the first one in it
  // ("\n", "\r\n" or a lone "\r"; "\r\n" when it has none). Formatting
  // ends its lines with it.
  const char* m_lineBreak = "\r\n";
  // The text as the client sent it when it holds a lone CR (m_text reads
  // each as a line feed); empty otherwise, when m_text is that text.
  std::string m_sentText;
  Compile m_compile;
  // The document's one position model, built from m_text by Init: its lines
  // and the conversions between the client's UTF-16 columns, indexes into
  // m_lines and the analyzer's byte columns (PositionEncoding.h). Every
  // document has one, imported ones too: a place in another document is
  // converted with that document's table.
  PositionEncoding::LineTable m_lineTable;
  CompileFormat m_format;  // shares m_compile's token buffer

  // Takes a new whole text (its bytes by length, NUL bytes included) and
  // parses it; lone CRs are read as line feeds.  A version below m_version
  // (which stays 0, so only a negative one) leaves the document as it was,
  // apart from the emptied import paths.
  void Init(const char* text, size_t len, int version);
  // The same, taking the text itself instead of a copy.
  void Init(std::string text, int version);
  // The whole text as the client sent it, its lone CRs kept: what the
  // client's next changes apply to.
  const std::string& SentText() const { return m_sentText.empty() ? m_text : m_sentText; }

  // The line just after the last import statement; 0 without one.
  int GetAddImportLine();
  // Whether an import statement names exactly `name`.
  bool FindImport(std::string name);

  // A client's position (UTF-16 units of its line) as a code-point index
  // into m_lines, clamped to the line; a line outside the document stays.
  Position CodePointPosition(const Position& utf16) const;

  // The text around a position (a line and a code-point index into it), as
  // WordAtCursor reads it.  A line outside the document reads as an empty
  // one: "" and WT_WORD.
  std::string GetPositionWord(Position& pos, WORD_TYPE& type);
  std::string GetString(Position& pos, int n);
  std::string GetFrontString(Position& pos);
  WordAtCursor::DottedText GetDottedText(Position& pos);
  std::string GetModuleName(Position& pos);
  // Where the name that ends at `pos` begins, on the same line.
  Position GetNameStart(Position& pos);

  // Completion lists of the document's own declarations (CodeFileCompletion.cpp).
  // The "new" entries of the classes written with a name longer than
  // `prefix` that begins with it (ASCII case ignored), then those of the
  // imports, depth first; `visited` stops at a document already listed.  A
  // class is written by its key («Name», «Module::Name»), and a class of
  // `module` (the module of the cursor, "" for none) by its short name,
  // which hides a class outside `module` written the same way.
  void AddClassCompletionByStr(const std::string& prefix, const std::string& module,
                               std::vector<CompletionItem>& items, std::set<CodeFile*>& visited);
  // The constants, global variables and functions (module functions by
  // their short name), then those of the imports, depth first.
  void AddGlobeCompletion(std::vector<CompletionItem>& items, std::set<CodeFile*>& visited);
  // This document's constants, global variables, functions outside modules
  // and module names that begin with `prefix` (ASCII case ignored).
  void AddCompletionByStr(const std::string& prefix, std::vector<CompletionItem>& items);

  // Searches of the import graph: this document first, then each import in
  // order and everything reachable from it (depth first).  `visited` holds
  // the documents already searched in this query; each is searched once, so
  // cycles end.  A hit names the document it was found in through `file`,
  // which is left alone otherwise.
  FuncStruct* GetImportFunc(const std::string& name, CodeFile*& file, std::set<CodeFile*>& visited);
  ClassStruct* GetImportClass(const std::string& name, CodeFile*& file,
                              std::set<CodeFile*>& visited);
  // A global variable, else a global constant.
  ProStruct* GetImportGlobePro(const std::string& name, CodeFile*& file,
                               std::set<CodeFile*>& visited);
  // Every class of the documents not yet visited, in search order, under
  // its key in the analyzer's table («Name», «Module::Name»); the first
  // class of a key is kept, as a search by that key would find it. The keys
  // are those of the tables: valid while the documents stay as they are.
  void CollectImportClasses(std::unordered_map<std::string_view, ClassStruct*>& first,
                            std::set<CodeFile*>& visited);
  // Appends every declaration of the module, in search order.
  void GetImportModule(const std::string& name, std::vector<ModuleStruct*>& modules,
                       std::set<CodeFile*>& visited);
  // The document loaded for an import statement that names exactly
  // `importName`, in this document or one it reaches.
  CodeFile* GetImportCodeFile(const std::string& importName, std::set<CodeFile*>& visited);

  // The edits that re-print the whole text in the house layout, each
  // output line ended by the document's line break (m_lineBreak): one edit
  // for each hunk of a line diff between the document's lines and the
  // output's (a line whose text or line break differs is another line),
  // from the start of its first line to the start of the line after it (to
  // the end of the text for a hunk that reaches the last line, which also
  // takes the output past that line). Lines the diff keeps get none, so a
  // formatted document gets no edit. A text with a lone CR gets one edit
  // over the whole text instead (see CodeFileFormat.cpp).
  void Format(std::vector<TextEdit>& edits);

 private:
  // The line as the scans read it: line 0 without the byte-order mark the
  // text may begin with (the client counts it, the analyzer does not), and
  // the position's character moved with it.
  std::wstring_view ScanLine(const Position& pos, int& cursor) const;
};
