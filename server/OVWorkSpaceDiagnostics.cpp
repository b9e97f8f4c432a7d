// Diagnostics: a document's parse errors, sent after every open and change
// of the document.  The analyzer's byte columns become UTF-16 units of their
// line here, at the protocol boundary.
#include "OVWorkSpace.h"
#include "PositionEncoding.h"
#include "PublishDiagnostics.h"

textDocument::publishDiagnostics OVWorkSpace::MakeDiagnostics(CodeFile* file,
                                                              const std::string& uri) {
  textDocument::publishDiagnostics note;
  note.uri = uri;
  PositionEncoding::LineTable lines(file->m_text.data(), file->m_text.size());
  for (const ErrorStruct& error : file->m_compile.m_errors) {
    Diagnostic d;
    d.range.start.line = error.line;
    d.range.start.character = lines.ToUtf16(error.line, error.startCol);
    d.range.end.line = error.line;
    d.range.end.character = lines.ToUtf16(error.line, error.endCol);
    d.message = error.message;
    note.diagnostics.push_back(d);
  }
  return note;
}

void OVWorkSpace::SendDiagnostics(CodeFile* file, const std::string& uri) {
  MakeDiagnostics(file, uri).Send();
}
