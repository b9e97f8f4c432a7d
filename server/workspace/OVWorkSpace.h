// The server's whole state: every document it knows (opened by the client or
// loaded because another document imports it) keyed by absolute path, the
// interpreter's home folder and the workspace root where imports are looked
// for, the built-in catalog registries and the library-folder listing.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CodeFile.h"
#include "FoundDiagnostics.h"
#include "ImportDir.h"
#include "NormalClass.h"
#include "NormalModule.h"
#include "ProtocolDef.h"
#include "WorkSpaceQuery.h"

class OVWorkSpace final : public IWorkSpaceQuery {
 public:
  OVWorkSpace();
  ~OVWorkSpace();
  OVWorkSpace(const OVWorkSpace&) = delete;
  OVWorkSpace& operator=(const OVWorkSpace&) = delete;

  std::string m_home;        // ends in "/" when set; empty when none given
  std::string m_workFolder;  // the workspace root; may be empty
  std::string m_locale;
  // The client declared snippet support in "initialize"
  // (capabilities.textDocument.completion.completionItem.snippetSupport);
  // completion sends it snippets, else plain text.
  bool m_snippetSupport = false;
  // Owns every document: each under the absolute path of its file, a second
  // URI of one file under its document key. A document leaves only when the
  // client closes it.
  std::map<std::string, CodeFile*> m_files;
  NormalClass m_normalClass;  // built before the modules
  NormalModule m_normalModule;
  ImportDir m_importDir;

  // The document under a path, or, when isUri is set, the one of a URI: its
  // own text, else (a URI never opened) the document of its file.
  CodeFile* GetCodeFile(const std::string& text, bool isUri);

  // The document of the URI takes the text of an open, or the text its
  // changes give, applied in order (the handlers move the texts in, so a
  // whole document is not copied on the way); returns the document's
  // diagnostics under the URI, or nothing when no document took the text.
  FoundDiagnostics OnTextDocumentDidOpen(const std::string& uri, int version, std::string text);
  FoundDiagnostics OnTextDocumentDidChange(const std::string& uri, int version,
                                           std::vector<TextDocumentContentChangeEvent> changes);
  // Drops the client's text of the URI: the document leaves the workspace,
  // and the documents that imported it resolve their imports again (so they
  // read the file from disk, or another candidate when it is gone); returns
  // the URI's diagnostics cleared. A URI whose text the client never sent
  // changes nothing and returns nothing.
  FoundDiagnostics OnTextDocumentDidClose(const std::string& uri);

  // The card of the name at a client's position; false, leaving `hover`
  // as it was, when nothing is found.
  bool OnTextDocumentHover(TextDocumentPositionParams& params, Hover& hover);

  // Appends the places where the name at a client's position is declared.
  bool OnTextDocumentDefinition(TextDocumentPositionParams& params,
                                std::vector<Location>& locations);
  // Fills `edits` with the formatting of the document under `uri`; false,
  // leaving them empty, when there is no such document.
  bool OnTextDocumentFormatting(const std::string& uri, std::vector<TextEdit>& edits);

  // Resolves and loads the document's imports, depth first, each file once;
  // what it resolved before is forgotten first.
  void LoadFileImport(CodeFile* file);

  // The document's parse errors as diagnostics under `uri`.
  UriDiagnostics MakeDiagnostics(CodeFile* file, const std::string& uri);

  // Searches over every document in the byte order of their paths, each
  // document with its import graph (CodeFile's searches), all sharing one
  // `visited` set; the first hit wins.
  ProStruct* GetImportGlobePro(const std::string& name, CodeFile*& file,
                               std::set<CodeFile*>& visited);
  ClassStruct* GetImportClass(const std::string& name, CodeFile*& file,
                              std::set<CodeFile*>& visited);
  // Collects every declaration of the module in the workspace.
  void FindModuleInAllFile(const std::string& name, std::vector<ModuleStruct*>& modules,
                           std::set<CodeFile*>& visited);
  // The script declarations of the module `name` that `file` sees: those of
  // the document and its imports, else those of every document.
  std::vector<ModuleStruct*> ScriptModules(CodeFile& file, const std::string& name);
  // The variable or constant `name` of module `module` as `file` sees the
  // module (the first of its declarations that has it, `in`); null when none.
  ProStruct* ModuleVariable(CodeFile& file, const std::string& module, const std::string& name,
                            ModuleStruct*& in);

  // Completion at a position of the document (its character in the
  // client's UTF-16 units): the list the text left of the cursor asks for,
  // appended to `items`.  False when no list is found; an empty list after
  // "new " or "import " is still a list.
  bool OnTextDocumentCompletion(const std::string& uri, Position& position,
                                CompletionContext& context, std::vector<CompletionItem>& items);

  // The analyzer's type queries across documents.
  void FindProStructType(std::string& name, std::vector<std::string>& classTypes,
                         std::vector<std::string>* baseTypes) override;
  void FindFuncReturnType(std::string& funcName, std::vector<std::string>& classTypes,
                          std::vector<std::string>* baseTypes) override;
  void FindFuncParmType(const std::string& funcName, int index,
                        std::vector<std::string>& classTypes,
                        std::vector<std::string>* baseTypes) override;
  void ClearTypeFindSet() override;

 private:
  // The document that holds the client's text for `uri`, whose file is
  // `path`: its own, else its file's when no other URI holds that; when
  // there is none, a new one if `create` is set, else null.
  CodeFile* ClientDocument(const std::string& uri, const std::string& path, bool create);
  // The analyzers of every document, in the order of their paths.
  std::vector<Compile*> Documents();
};

extern OVWorkSpace g_WorkSpace;
