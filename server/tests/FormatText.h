// Formatting a text the way the server does, for the formatter's tests: the
// output lines of CompileFormat, and the text a client holds after applying
// the edits of "textDocument/formatting" (ClientEdits.h).
#pragma once

#include <string>
#include <vector>

#include "CodeFile.h"
#include "ProtocolDef.h"

// The formatter's output lines for a text, read from a heap buffer of
// exactly its size, so that a read past the end is caught by the address
// sanitizer.
OutputLines FormatLines(const std::string& text);

// The client's text after one formatting request on a document holding
// `text`.
std::string FormatDocument(const std::string& text);
