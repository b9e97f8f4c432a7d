// Diagnostics: a document's parse errors, found after every open and change
// of the document.  The analyzer's byte columns become UTF-16 units of their
// line here, at the protocol boundary, through the document's position model.
#include <utility>

#include "OVWorkSpace.h"

UriDiagnostics OVWorkSpace::MakeDiagnostics(CodeFile* file, const std::string& uri) {
  UriDiagnostics note;
  note.uri = uri;
  note.diagnostics.reserve(file->m_compile.m_errors.size());
  for (const ErrorStruct& error : file->m_compile.m_errors) {
    Diagnostic d;
    d.range = file->m_lineTable.ByteRangeToUtf16(error.line, error.startCol, error.endCol);
    // A parse error is an error; clients print the source before the
    // message (eglot writes ": message" when there is none).
    d.severity = Diagnostic::kError;
    d.source = "ovls";
    d.message = error.message;
    note.diagnostics.push_back(std::move(d));
  }
  return note;
}
