#include "OrvaneHome.h"

#include <cstdio>

#include "DocumentUri.h"
#include "Json.h"
#include "Platform.h"
#include "PlatformLiunx.h"

std::string MakeHomeFolder(const char* arg) {
  std::string home = arg ? arg : "";
  if (home.empty()) return home;
  home = DocumentUri::AbsolutePath(home);
  char last = home.back();
  if (last != '/' && last != '\\') home += '/';
  return home;
}

std::string OrvaneCnfText(const char* home) {
  JsonRoot root = Json::CreteEmptyJson();
  root.m_pRoot->AddString("orvanepath", home ? home : "");
  return Json::CreateString(root);
}

std::string OrvaneCnfPath() {
  char buf[4096] = {0};
  if (!PlatformLiunx::GetPlatform()->GetProcessPath(buf, sizeof buf)) return std::string();
  std::string folder = buf;
  size_t cut = folder.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  return folder.substr(0, cut) + "/orvane.cnf";
}

bool WriteOrvaneCnf(const std::string& file, const char* home) {
  std::string text = OrvaneCnfText(home);
  FILE* f = fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

void SaveOrvanePath(const char* home) {
  std::string file = OrvaneCnfPath();
  if (!file.empty()) WriteOrvaneCnf(file, home);
}
