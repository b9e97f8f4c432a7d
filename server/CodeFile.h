// One source file the server knows: one the client opened, or one loaded
// because another document imports it.  Owned by the workspace for the life
// of the process; never replaced or freed, so pointers to it stay valid.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Compile.h"
#include "ProtocolDef.h"
#include "WordAtCursor.h"

class CodeFile {
 public:
  CodeFile();
  CodeFile(const CodeFile&) = delete;
  CodeFile& operator=(const CodeFile&) = delete;

  bool m_opened = false;              // the client opened or changed it
  std::string m_uri;                  // as the client last sent it, undecoded
  std::string m_dir;                  // folder of its path, no trailing separator
  std::vector<std::wstring> m_lines;  // one code point per element
  std::string m_text;                 // the whole text as last given
  int m_version = 0;
  std::vector<std::string> m_importPaths;  // absolute paths of resolved imports
  std::vector<CodeFile*> m_importFiles;    // their documents (not owned)
  std::vector<std::string> m_importNames;  // their names as written
  Compile m_compile;

  // Takes a new whole text (its bytes by length, NUL bytes included) and
  // parses it; lone CRs are read as line feeds.  A version below m_version leaves the document as
  // it was, apart from the emptied import paths.
  void Init(const char* text, size_t len, int version);

  // The line just after the last import statement; 0 without one.
  int GetAddImportLine();
  // Whether an import statement names exactly `name`.
  bool FindImport(std::string name);

  // The text around a position (a line and a code-point index into it), as
  // WordAtCursor reads it.  A line outside the document reads as an empty
  // one: "" and WT_WORD.
  std::string GetPostionWord(Position& pos, WORLD_TYPE& type);
  std::string GetString(Position& pos, int n);
  std::string GetFrontString(Position& pos);
  std::string GetFrontString(Position& pos, bool& inCall);
  std::string GetModuleName(Position& pos);

  // Searches of the import graph: this document first, then each import in
  // order and everything reachable from it (depth first).  `visited` holds
  // the documents already searched in this query; each is searched once, so
  // cycles end.  A hit names the document it was found in through `file`,
  // which is left alone otherwise.
  FuncStruct* GetImportFunc(const std::string& name, CodeFile*& file, std::set<CodeFile*>& visited);
  ClassStruct* GetImportClass(const std::string& name, std::set<CodeFile*>& visited);
  ClassStruct* GetImportClass(const std::string& name, CodeFile*& file,
                              std::set<CodeFile*>& visited);
  // A global variable, else a global constant.
  ProStruct* GetImportGlobePro(const std::string& name, CodeFile*& file,
                               std::set<CodeFile*>& visited);
  // Appends every declaration of the module, in search order.
  void GetImportModule(const std::string& name, std::vector<ModuleStruct*>& modules,
                       std::set<CodeFile*>& visited);
  // The document loaded for an import statement that names exactly
  // `importName`, in this document or one it reaches.
  CodeFile* GetImportCodeFile(const std::string& importName, std::set<CodeFile*>& visited);

 private:
  // The line as the scans read it: line 0 without the byte-order mark the
  // text may begin with (the client counts it, the analyzer does not), and
  // the position's character moved with it.
  std::wstring_view ScanLine(const Position& pos, int& cursor) const;
};
