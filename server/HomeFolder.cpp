#include "HomeFolder.h"

#include <unistd.h>

#include <cstdio>

#include "DocumentUri.h"
#include "Json.h"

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

bool WriteOrvaneCnf(const std::string& file, const char* home) {
  const std::string text = OrvaneCnfText(home);
  // Written whole beside the file and renamed over it, so that a reader (the
  // debug adapter, another server starting at the same time) finds the old
  // text or the new one, never a part of one. The temporary name is this
  // process's own, so two servers never write into one temporary file.
  const std::string temporary = file + "." + std::to_string((long long)getpid()) + ".tmp";
  FILE* f = fopen(temporary.c_str(), "wb");
  if (!f) return false;
  const bool written = fwrite(text.data(), 1, text.size(), f) == text.size();
  if (fclose(f) == 0 && written && rename(temporary.c_str(), file.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

void SaveOrvanePath(const char* home) {
  std::string file = OrvaneCnfPath();
  if (!file.empty()) WriteOrvaneCnf(file, home);
}
