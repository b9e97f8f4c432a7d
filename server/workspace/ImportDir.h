// The interpreter's library folder, listed once at start-up: the source
// libraries under "lib/" (offered as "lib/net/ftp") and the native extension
// libraries, one sub-folder each under "ext" (offered as "<name>.code").
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

class ImportDir {
 public:
  std::vector<std::string> m_libs;     // "lib/..." without ".ov", listing order
  std::vector<std::string> m_extLibs;  // "<folder>.code", listing order

  // Fills both lists from the home folder (which ends in a separator).
  void LoadImportDir(std::string& home);
  // Appends the source libraries of home + rel, depth first.
  void LoadLib(std::string home, std::string& rel);
  // Offers the entries that begin with the typed prefix (case ignored),
  // each replacing `typed`, the client's range of that prefix: a client that
  // would replace only the word after the last "/" gets the whole path once.
  void AddImportToCompletion(std::string prefix, const Range& typed,
                             std::vector<CompletionItem>& items);
};
