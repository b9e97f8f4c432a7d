// Import resolution: each import statement of a document is looked for in
// the document's folder, the workspace root and the interpreter's home
// folder, among the known documents first and on disk second.  Every file is
// read at most once, so cycles of imports end.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ConvertString.h"
#include "DocumentUri.h"
#include "OVWorkSpace.h"
#include "StringTools.h"

namespace {

// Larger files are not read: they are no source anyone imports, and reading
// one would stall the server.
const long long kMaxImportBytes = 50LL * 1024 * 1024;

enum class ReadResult { NotOpened, ShortRead, Read };

// Reads a regular file whole.  Anything else (a folder, a pipe, a device, a
// file too large) counts as a file that does not open, so that the next
// candidate is tried and nothing blocks: only a path that names a regular
// file is opened (opening a pipe or a device may wait or act), and it is
// opened without waiting, its kind taken again from what was opened.
ReadResult ReadSourceFile(const std::string& path, std::string& text) {
  struct stat named;
  if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size > kMaxImportBytes)
    return ReadResult::NotOpened;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReadResult::NotOpened;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImportBytes) {
    close(fd);
    return ReadResult::NotOpened;
  }
  size_t size = (size_t)st.st_size;
  text.resize(size);
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, &text[got], size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  return got < size ? ReadResult::ShortRead : ReadResult::Read;
}

}  // namespace

void OVWorkSpace::LoadFileImport(CodeFile* root) {
  root->m_importFiles.clear();
  root->m_importNames.clear();
  root->m_importPaths.clear();

  // Depth first without recursion: an imported document's own imports are
  // resolved before the next statement of the document that imported it.
  struct Frame {
    CodeFile* file;
    size_t next;
  };
  std::vector<Frame> stack{{root, 0}};
  while (!stack.empty()) {
    CodeFile* file = stack.back().file;
    const std::vector<ImportStruct>& imports = file->m_compile.m_imports;
    if (stack.back().next >= imports.size()) {
      stack.pop_back();
      continue;
    }
    const std::string name = imports[stack.back().next++].name;

    // A native extension library has no source.
    if (name.size() > 5 && EndsWith(name, ".code")) continue;
    const std::string fileName = EndsWith(name, ".ov") ? name : name + ".ov";

    std::vector<std::string> candidates;
    // Only a file has a folder (the folder of a file at the top of the
    // file system is the empty text); an unsaved buffer has none.
    if (DocumentUri::IsFileUri(file->m_uri)) candidates.push_back(file->m_dir + "/" + fileName);
    if (!m_workFolder.empty() && strcasecmp(m_workFolder.c_str(), file->m_dir.c_str()) != 0)
      candidates.push_back(m_workFolder + "/" + fileName);
    if (!m_home.empty()) candidates.push_back(m_home + fileName);

    // The three lists stay parallel: one entry per resolved import.
    auto record = [&](const std::string& path, CodeFile* imported) {
      file->m_importNames.push_back(name);
      file->m_importPaths.push_back(path);
      file->m_importFiles.push_back(imported);
    };
    for (const std::string& candidate : candidates) {
      // No file has a NUL byte in its path (from the name or a root
      // the client gave); cut there, the path would be another file's.
      if (candidate.find('\0') != std::string::npos) continue;
      std::string path = DocumentUri::AbsolutePath(candidate);
      auto known = m_files.find(path);
      if (known != m_files.end()) {
        record(path, known->second);
        break;
      }
      std::string text;
      ReadResult read = ReadSourceFile(path, text);
      if (read == ReadResult::NotOpened) continue;
      if (read == ReadResult::ShortRead) {
        // The scan of this document ends here; earlier entries stay.
        stack.pop_back();
        break;
      }
      size_t skip = Utf8BomLength(text.data(), text.size());
      CodeFile* imported = new CodeFile();
      m_files[path] = imported;
      record(path, imported);
      imported->Init(text.data() + skip, text.size() - skip, 0);
      imported->m_dir = FilePathToDirPath(path);
      imported->m_uri = DocumentUri::FromPath(path);
      imported->m_opened = false;
      stack.push_back({imported, 0});
      break;
    }
  }
}
