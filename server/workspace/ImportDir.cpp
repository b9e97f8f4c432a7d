/*
 * Lists the importable libraries under the home folder and turns them into completion items. The
 * lists must be loaded before completion is asked; loading only appends, so a second load would
 * repeat each entry.
 */
#include "ImportDir.h"

#include "CompletionItems.h"
#include "Platform.h"
#include "PlatformLinux.h"
#include "StringTools.h"

void ImportDir::LoadImportDir(std::string& home) {
  std::vector<Platform::DirFile> entries;
  std::string ext = home + "ext";
  if (PlatformLinux::GetPlatform()->GetDirList(ext.c_str(), entries)) {
    for (const Platform::DirFile& e : entries)
      if (e.isDir) m_extLibs.push_back(e.name + ".code");
  }
  std::string rel = "lib/";
  LoadLib(home, rel);
}

void ImportDir::LoadLib(std::string home, std::string& rel) {
  std::vector<Platform::DirFile> entries;
  std::string dir = home + rel;
  if (!PlatformLinux::GetPlatform()->GetDirList(dir.c_str(), entries)) return;
  for (const Platform::DirFile& e : entries) {
    if (e.isDir) {
      // Each subfolder gets its own path string, so `rel` stays unchanged for the entries that
      // follow: "lib/" and "net" give "lib/net/".
      std::string sub = rel + e.name + "/";
      LoadLib(home, sub);
    } else if (e.name.size() > 3 && EndsWith(e.name, ".ov") && e.name != "httpdef.ov" &&
               e.name != "wsdef.ov") {
      // Drops the three characters of ".ov": "ftp.ov" under "lib/net/" is stored as "lib/net/ftp".
      m_libs.push_back(rel + e.name.substr(0, e.name.size() - 3));
    }
  }
}

void ImportDir::AddImportToCompletion(std::string prefix, const Range& typed,
                                      std::vector<CompletionItem>& items) {
  if (prefix.empty()) return;
  const std::vector<std::string>* list;
  // Clearing bit 0x20 folds ASCII case, so 'l' (0x6C) becomes 'L' (0x4C). The first letter alone
  // picks the list; other letters offer nothing.
  switch (prefix[0] & ~0x20) {
    case 'O':
      list = &m_extLibs;
      break;
    case 'L':
      list = &m_libs;
      break;
    default:
      return;
  }
  for (const std::string& entry : *list) {
    if (!StartsWithIgnoringCase(entry, prefix)) continue;
    CompletionItem item;
    item.label = entry;
    item.insertText = SnippetEscape(entry);  // a path may hold "$" or "}"
    item.kind = CK_IMPORT;
    item.deprecated = true;
    item.hasTextEdit = true;
    item.textEdit.range = typed;
    item.textEdit.newText = item.insertText;
    items.push_back(item);
  }
}
