// The workspace's documents: lookup by path or URI, and the client's open
// and change notifications.
#include <utility>

#include "DocumentUri.h"
#include "OVWorkSpace.h"
#include "StringTools.h"

OVWorkSpace g_WorkSpace;

OVWorkSpace::OVWorkSpace() {}

// Documents live as long as the workspace, which is the whole process; they
// go with it at exit.
OVWorkSpace::~OVWorkSpace() {
  for (auto& entry : m_files) delete entry.second;
}

CodeFile* OVWorkSpace::GetCodeFile(const std::string& text, bool isUri) {
  std::string path = isUri ? DocumentUri::ToPath(text) : text;
  if (path.empty()) return nullptr;
  auto it = m_files.find(path);
  return it == m_files.end() ? nullptr : it->second;
}

void OVWorkSpace::OnTextDocumentDidOpen(const std::string& uri, int version, std::string text) {
  std::string path = DocumentUri::ToPath(uri);
  if (path.empty()) return;
  CodeFile*& slot = m_files[path];
  // A document loaded earlier as an import stays the same object: other
  // documents point at it.
  if (!slot) slot = new CodeFile();
  CodeFile* file = slot;
  file->Init(std::move(text), version);
  // Only a file has a folder; a document of another scheme (an unsaved
  // buffer) has none, and its imports skip that candidate.
  file->m_dir = DocumentUri::IsFileUri(uri) ? FilePathToDirPath(path) : std::string();
  file->m_uri = uri;
  file->m_opened = true;
  LoadFileImport(file);
  SendDiagnostics(file, uri);
}

void OVWorkSpace::OnTextDocumentDidChange(const std::string& uri, int version,
                                          std::vector<TextDocumentContentChangeEvent> changes) {
  CodeFile* file = GetCodeFile(uri, true);
  if (!file || changes.empty()) return;
  // Full synchronisation: the first change holds the whole new text, which
  // the document takes.
  file->Init(std::move(changes[0].text), version);
  file->m_uri = uri;
  file->m_opened = true;
  LoadFileImport(file);
  SendDiagnostics(file, uri);
}
