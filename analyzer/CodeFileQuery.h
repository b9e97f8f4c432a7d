#pragma once

// The two questions the analyzer asks of a document, which it knows only as
// an opaque `CodeFile*`: where an automatic "import" line goes, and whether
// the document already imports a name. The server's document answers them;
// the server registers an implementation that forwards to
// `CodeFile::GetAddImportLine` and `CodeFile::FindImport`.

#include <string>

class CodeFile;

class ICodeFileQuery {
 public:
  // The line right after the document's last import statement; 0 when it has none.
  virtual int GetAddImportLine(CodeFile* file) = 0;
  // Whether an import statement of the document names exactly `name`.
  virtual bool FindImport(CodeFile* file, std::string name) = 0;

 protected:
  ~ICodeFileQuery() = default;
};

// Registers the implementation; null withdraws it.
void RegisterCodeFileQuery(ICodeFileQuery* query);

// The registered implementation. Without one, and for a null document, a
// document reads as one without import statements: line 0, nothing imported.
ICodeFileQuery& CodeFileQuery();
