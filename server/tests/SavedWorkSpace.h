// Puts g_WorkSpace back as a test found it: its folders, its locale, the
// client's snippet support, its documents (the ones the test
// added are freed) and the catalog registries the analyzer reaches through
// NormalClass::m_pThis and NormalModule::m_pThis; and the client's hover
// form, which the hover handler keeps.
#pragma once

#include <map>
#include <string>

#include "OVWorkSpace.h"
#include "Restore.h"
#include "textDocumentHandle.h"

class SavedWorkSpace {
 public:
  SavedWorkSpace() : m_files(g_WorkSpace.m_files) {}
  ~SavedWorkSpace() {
    for (auto& entry : g_WorkSpace.m_files) {
      auto kept = m_files.find(entry.first);
      if (kept == m_files.end() || kept->second != entry.second) delete entry.second;
    }
    g_WorkSpace.m_files = m_files;
  }
  SavedWorkSpace(const SavedWorkSpace&) = delete;
  SavedWorkSpace& operator=(const SavedWorkSpace&) = delete;

 private:
  std::map<std::string, CodeFile*> m_files;
  Restore<std::string> m_home{g_WorkSpace.m_home};
  Restore<std::string> m_workFolder{g_WorkSpace.m_workFolder};
  Restore<std::string> m_locale{g_WorkSpace.m_locale};
  Restore<bool> m_snippetSupport{g_WorkSpace.m_snippetSupport};
  Restore<bool> m_plainTextHover{textDocument::hover::m_plainText};
  Restore<NormalClass*> m_classes{NormalClass::m_pThis};
  Restore<NormalModule*> m_modules{NormalModule::m_pThis};
};
