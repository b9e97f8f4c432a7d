#include "HomeFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
  JsonRoot root = Json::CreateEmptyJson();
  root.m_pRoot->AddString("orvanepath", home ? home : "");
  return Json::CreateString(root);
}

bool WriteOrvaneCnf(const std::string& file, const char* home, std::string* reason) {
  const std::string text = OrvaneCnfText(home);
  // Written whole beside the file and renamed over it, so that a reader (the
  // debug adapter, another server starting at the same time) finds the old
  // text or the new one, never a part of one. The temporary name is this
  // process's own, so two servers never write into one temporary file.
  const std::string temporary = file + "." + std::to_string((long long)getpid()) + ".tmp";
  int error = 0;  // the reason of the first step that fails
  auto failed = [&error] {
    if (error == 0) error = errno != 0 ? errno : EIO;
  };
  errno = 0;
  FILE* f = fopen(temporary.c_str(), "wb");
  if (!f) {
    failed();
  } else {
    if (fwrite(text.data(), 1, text.size(), f) != text.size()) failed();
    if (fclose(f) != 0) failed();
    if (error == 0 && rename(temporary.c_str(), file.c_str()) != 0) failed();
    if (error == 0) return true;
    unlink(temporary.c_str());
  }
  if (reason) *reason = strerror(error);
  return false;
}

void SaveOrvanePath(const char* home) {
  const std::string file = OrvaneCnfPath();
  std::string reason;
  // An editor keeps its server's standard error in its log: there the user
  // learns why the debug adapter finds no interpreter, or the one before.
  if (file.empty())
    fprintf(stderr, "ovls: cannot write orvane.cnf: the folder of the executable is unknown\n");
  else if (!WriteOrvaneCnf(file, home, &reason))
    fprintf(stderr, "ovls: cannot write %s: %s\n", file.c_str(), reason.c_str());
}
