/*
 * The executable's path is cut at its last slash, so a trailing one is not doubled before the file
 * name.
 */
#include "OrvaneCnf.h"

#include "PlatformLinux.h"

std::string OrvaneCnfPath() {
  char buf[4096] = {0};
  if (!PlatformLinux::GetPlatform()->GetProcessPath(buf, sizeof buf)) return std::string();
  std::string folder = buf;
  size_t cut = folder.find_last_of("/\\");
  if (cut == std::string::npos) return std::string();
  return folder.substr(0, cut) + "/orvane.cnf";
}
