// Line ends as the client counts them: LF, CRLF and a lone CR each end a
// line.  The analyzer knows only LF (and CRLF), so a document's text has its
// lone CRs read as line feeds before it is analysed; one byte for one, so
// every byte column stays where it was.
#pragma once

#include <cstddef>
#include <string>

// Replaces every CR that is not followed by LF with LF, in place.
void LoneCrToLf(std::string& text);

// Whether a CR that is not followed by LF ends a line of the text.
bool HasLoneCr(const std::string& text);

// The line break a text writes its lines with: the first one in it, "\n",
// "\r\n" or a lone "\r"; "\r\n" when it has none.
const char* FirstLineBreak(const char* text, size_t len);
