#include "HomeFolder.h"

#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ConvertString.h"
#include "DebugSession.h"
#include "Json.h"
#include "OrvaneCnf.h"

void ReadInstallPath() {
  std::string file = OrvaneCnfPath();
  g_DebugSession.SetInstallPathError(
      file.empty() ? "the adapter's own folder, where orvane.cnf belongs, could not be found"
                   : ReadHomeFolderFrom(file));
}

std::string ReadHomeFolderFrom(const std::string& file) {
  FILE* f = fopen(file.c_str(), "rb");
  if (!f) return file + ": " + strerror(errno);
  // Only a regular file has a size to read; a folder opens too on some
  // systems, with a size that means nothing.
  struct stat info;
  char* text = nullptr;
  std::string problem;
  if (fstat(fileno(f), &info) != 0) {
    problem = strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem = "not a regular file";
  } else {
    size_t size = (size_t)info.st_size;
    text = static_cast<char*>(malloc(size + 1));
    if (!text) {
      problem = strerror(ENOMEM);
    } else {
      errno = 0;
      if (fread(text, 1, size, f) != size)
        problem = errno ? strerror(errno) : "shorter than its size when read";
      text[size] = '\0';
    }
  }
  fclose(f);
  if (problem.empty()) {
    // Editors on some systems begin a UTF-8 file with a byte-order mark;
    // it is no part of the JSON.
    size_t mark = Utf8BomLength(text, (size_t)info.st_size);
    JsonRoot root = Json::CreateJson(text + mark);
    std::string folder;
    if (!root.m_pRoot || !JsonText(root.m_pRoot->GetValue("orvanepath"), folder)) {
      problem = "no JSON object with the text member \"orvanepath\"";
    } else {
      // A relative folder belongs with the file that names it, not with
      // whatever folder the editor started the adapter in.
      size_t cut = file.find_last_of('/');
      if (!folder.empty() && folder[0] != '/' && cut != std::string::npos)
        folder = file.substr(0, cut + 1) + folder;
      g_DebugSession.SetInstallPath(folder);
      if (folder.empty()) problem = "\"orvanepath\" is empty";
    }
  }
  free(text);
  return problem.empty() ? problem : file + ": " + problem;
}
