// The text a "textDocument/didChange" leaves: its changes applied in order.
#pragma once

#include <string>
#include <vector>

#include "ProtocolDef.h"

// Applies the changes, in order, to `current` (a document's text as the
// client sent it): a change without a range is the whole new text; a change
// with one replaces that range, its positions in UTF-16 units of the lines
// of the text as the changes before it left it (a lone CR ends a line). The
// text keeps every line end as it came. The changes' texts are moved out.
std::string ApplyContentChanges(const std::string& current,
                                std::vector<TextDocumentContentChangeEvent>& changes);
