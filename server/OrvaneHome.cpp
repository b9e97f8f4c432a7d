/*
 * Brings a home folder path into one form and stores a home path as the JSON member "orvanepath"
 * in the file that OrvaneCnfPath names.
 */
#include "OrvaneHome.h"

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
  std::string text = OrvaneCnfText(home);
  FILE* f = fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose runs first, so the file is closed even after a short write; its flush can fail too,
  // which also gives false.
  return fclose(f) == 0 && ok;
}

void SaveOrvanePath(const char* home) {
  std::string file = OrvaneCnfPath();
  if (!file.empty()) WriteOrvaneCnf(file, home);
}
