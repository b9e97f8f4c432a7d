// Line ends as the client counts them: LF, CRLF and a lone CR each end a
// line.  The analyzer knows only LF (and CRLF), so a document's text has its
// lone CRs read as line feeds before it is analysed; one byte for one, so
// every byte column stays where it was.
#pragma once

#include <string>

// Replaces every CR that is not followed by LF with LF, in place.
void LoneCrToLf(std::string& text);
