// "textDocument/formatting": the whole document re-printed by its formatter.

#include "OVWorkSpace.h"

bool OVWorkSpace::OnTextDocumentFormatting(const std::string& uri, std::vector<TextEdit>& edits) {
  CodeFile* file = GetCodeFile(uri, true);
  if (!file) return false;
  file->Format(edits);
  return true;
}
