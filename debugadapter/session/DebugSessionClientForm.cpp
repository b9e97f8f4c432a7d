// Lines, columns and paths as the editor counts and names them, converted
// at the edge: the interpreter always counts from 1 and names paths.
#include <climits>

#include "DebugSession.h"
#include "FileUri.h"

// A line that has no neighbour in the range of int stays where it is: no
// script is that long, and the interpreter finds nothing there either way.
int DebugSession::LineFromClient(int line) const {
  return m_linesStartAt1 || line == INT_MAX ? line : line + 1;
}

int DebugSession::LineToClient(int line) const {
  return m_linesStartAt1 || line == INT_MIN ? line : line - 1;
}

int DebugSession::ColumnToClient(int column) const {
  return m_columnsStartAt1 || column == INT_MIN ? column : column - 1;
}

void DebugSession::PathFromClient(std::string& path) const {
  if (!m_pathFormatUri || !FileUri::IsFileUri(path)) return;
  std::string spelled = FileUri::SpelledPath(path);
  if (!spelled.empty()) path = spelled;
}

// Only an absolute path names a file a URI can carry; a name of another
// kind (empty, relative, or what the interpreter calls code without a file)
// goes as it is.
void DebugSession::PathToClient(std::string& path) const {
  if (!m_pathFormatUri || path.empty() || path[0] != '/') return;
  path = FileUri::FromPath(path);
}
