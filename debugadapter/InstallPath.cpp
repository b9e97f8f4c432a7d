#include "InstallPath.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Json.h"
#include "OVDebugThread.h"
#include "OrvaneCnf.h"

void ReadInstallPath() {
  std::string file = OrvaneCnfPath();
  if (!file.empty()) ReadInstallPathFrom(file);
}

void ReadInstallPathFrom(const std::string& file) {
  FILE* f = fopen(file.c_str(), "rb");
  if (!f) return;
  // Only a regular file has a size to read; a folder opens too on some
  // systems, with a size that means nothing.
  struct stat info;
  char* text = nullptr;
  bool whole = false;
  if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode)) {
    size_t size = (size_t)info.st_size;
    text = static_cast<char*>(malloc(size + 1));
    if (text) {
      whole = fread(text, 1, size, f) == size;
      text[size] = '\0';
    }
  }
  fclose(f);
  if (whole) {
    JsonRoot root = Json::CreateJson(text);
    std::string folder;
    if (root.m_pRoot && JsonText(root.m_pRoot->GetValue("orvanepath"), folder))
      OVDebugThread::SetInstallPath(folder.c_str());
  }
  free(text);
}
