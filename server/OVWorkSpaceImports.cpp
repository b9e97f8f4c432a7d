// Import resolution: each import statement of a document is looked for in
// the document's folder, the workspace root and the interpreter's home
// folder, among the known documents first and on disk second.  Every file is
// read at most once, so cycles of imports end.
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "DocumentUri.h"
#include "OVWorkSpace.h"
#include "StringTools.h"

namespace {

// Larger files are not read: they are no source anyone imports, and reading
// one would stall the server.
const long long kMaxImportBytes = 50LL * 1024 * 1024;

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

enum class ReadResult { NotOpened, ShortRead, Read };

// Reads a regular file whole.  Anything else (a folder, a pipe, a device, a
// file too large) counts as a file that does not open, so that the next
// candidate is tried and nothing blocks.
ReadResult ReadSourceFile(const std::string& path, std::string& text) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImportBytes)
        return ReadResult::NotOpened;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return ReadResult::NotOpened;
    size_t size = (size_t)st.st_size;
    text.resize(size);
    size_t got = size ? fread(&text[0], 1, size, f) : 0;
    fclose(f);
    if (got < size) return ReadResult::ShortRead;
    return ReadResult::Read;
}

}  // namespace

void OVWorkSpace::LoadFileImport(CodeFile* root) {
    root->m_importFiles.clear();
    root->m_importNames.clear();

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
        if (!file->m_dir.empty()) candidates.push_back(file->m_dir + "/" + fileName);
        if (!m_workFolder.empty() && strcasecmp(m_workFolder.c_str(), file->m_dir.c_str()) != 0)
            candidates.push_back(m_workFolder + "/" + fileName);
        if (!m_home.empty()) candidates.push_back(m_home + fileName);

        for (const std::string& candidate : candidates) {
            std::string path = DocumentUri::AbsolutePath(candidate);
            auto known = m_files.find(path);
            if (known != m_files.end()) {
                file->m_importNames.push_back(name);
                file->m_importPaths.push_back(path);
                file->m_importFiles.push_back(known->second);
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
            size_t skip = 0;
            if (text.size() > 2 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
                (unsigned char)text[2] == 0xBF)
                skip = 3;
            CodeFile* imported = new CodeFile();
            m_files[path] = imported;
            file->m_importNames.push_back(name);
            file->m_importPaths.push_back(path);
            file->m_importFiles.push_back(imported);
            imported->Init(text.data() + skip, text.size() - skip, 0);
            imported->m_dir = FilePathToDirPath(path);
            imported->m_uri = DocumentUri::FromPath(path);
            imported->m_opened = false;
            stack.push_back({imported, 0});
            break;
        }
    }
}
