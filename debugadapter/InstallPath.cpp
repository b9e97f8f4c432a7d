#include "InstallPath.h"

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
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  char* text = nullptr;
  bool whole = false;
  if (size >= 0 && fseek(f, 0, SEEK_SET) == 0) {
    text = static_cast<char*>(malloc((size_t)size + 1));
    if (text) {
      whole = fread(text, 1, (size_t)size, f) == (size_t)size;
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
