// The workspace's documents: lookup by path or URI, and the client's open,
// change and close notifications.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ContentChanges.h"
#include "DocumentUri.h"
#include "OVWorkSpace.h"
#include "StringTools.h"

OVWorkSpace g_WorkSpace;

namespace {

using Documents = std::map<std::string, CodeFile*>;

// The entry of the document a URI names: the one held under its document
// key (a later URI of the file), else the one under its file's path; end()
// when neither is held.
Documents::iterator FindUriDocument(Documents& files, const std::string& key,
                                    const std::string& path) {
  if (key != path) {
    auto own = files.find(key);
    if (own != files.end()) return own;
  }
  return files.find(path);
}

}  // namespace

OVWorkSpace::OVWorkSpace() {}

// Documents live until the client closes them or the workspace, which is the
// whole process, ends; the rest go with it at exit.
OVWorkSpace::~OVWorkSpace() {
  for (auto& entry : m_files) delete entry.second;
}

// Each URI the client sends a text for has a document of its own, so that
// two URIs naming one file (through a symlinked folder and by its real path)
// never mix their texts. The first to open a file takes the document held
// under its real path, which imports of the file read (one loaded as an
// import becomes the client's); a later URI of the same file gets one of its
// own, held under its document key, which no import path equals. A request
// about a URI the client never opened reads the document of its file.
CodeFile* OVWorkSpace::GetCodeFile(const std::string& text, bool isUri) {
  if (!isUri) {
    auto it = m_files.find(text);
    return it == m_files.end() ? nullptr : it->second;
  }
  std::string path = DocumentUri::ToPath(text);
  if (path.empty()) return nullptr;
  auto it = FindUriDocument(m_files, DocumentUri::DocumentKey(text), path);
  return it == m_files.end() ? nullptr : it->second;
}

CodeFile* OVWorkSpace::ClientDocument(const std::string& uri, const std::string& path,
                                      bool create) {
  const std::string key = DocumentUri::DocumentKey(uri);
  auto it = FindUriDocument(m_files, key, path);
  if (it != m_files.end()) {
    CodeFile* file = it->second;
    // The URI's own document.
    if (it->first != path) return file;
    if (!file->m_opened || DocumentUri::DocumentKey(file->m_uri) == key) return file;
    // Another URI's text: this one gets a document of its own.
    if (!create) return nullptr;
    return m_files[key] = new CodeFile();
  }
  if (!create) return nullptr;
  return m_files[path] = new CodeFile();
}

FoundDiagnostics OVWorkSpace::OnTextDocumentDidOpen(const std::string& uri, int version,
                                                    std::string text) {
  std::string path = DocumentUri::ToPath(uri);
  if (path.empty()) return {};
  // A document loaded earlier as an import stays the same object: other
  // documents point at it.
  CodeFile* file = ClientDocument(uri, path, true);
  file->Init(std::move(text), version);
  // Only a file has a folder; a document of another scheme (an unsaved
  // buffer) has none, and its imports skip that candidate.
  file->m_dir = DocumentUri::IsFileUri(uri) ? FilePathToDirPath(path) : std::string();
  file->m_uri = uri;
  file->m_opened = true;
  LoadFileImport(file);
  return {MakeDiagnostics(file, uri)};
}

FoundDiagnostics OVWorkSpace::OnTextDocumentDidChange(
    const std::string& uri, int version, std::vector<TextDocumentContentChangeEvent> changes) {
  std::string path = DocumentUri::ToPath(uri);
  if (path.empty() || changes.empty()) return {};
  // A change to a file known only as an import makes it the client's; a
  // change to a URI never opened, whose file another URI holds, is ignored.
  CodeFile* file = ClientDocument(uri, path, false);
  if (!file) return {};
  file->Init(ApplyContentChanges(file->SentText(), changes), version);
  file->m_uri = uri;
  file->m_opened = true;
  LoadFileImport(file);
  return {MakeDiagnostics(file, uri)};
}

FoundDiagnostics OVWorkSpace::OnTextDocumentDidClose(const std::string& uri) {
  std::string path = DocumentUri::ToPath(uri);
  if (path.empty()) return {};
  // Only a text the client sent for this URI is dropped: a file known only
  // as an import is already the file on disk, and another URI's text stays.
  const std::string key = DocumentUri::DocumentKey(uri);
  auto entry = FindUriDocument(m_files, key, path);
  if (entry == m_files.end()) return {};
  CodeFile* closed = entry->second;
  if (!closed->m_opened || DocumentUri::DocumentKey(closed->m_uri) != key) return {};
  m_files.erase(entry);
  // Those that imported it look for the file again, as for a file never
  // seen: its text on disk, a later candidate, or nothing.
  std::vector<CodeFile*> importers;
  for (auto& entry : m_files) {
    const std::vector<CodeFile*>& imports = entry.second->m_importFiles;
    if (std::find(imports.begin(), imports.end(), closed) != imports.end())
      importers.push_back(entry.second);
  }
  for (CodeFile* importer : importers) LoadFileImport(importer);
  delete closed;
  // Its errors were those of the text dropped.
  return {UriDiagnostics{uri, {}}};
}
