// The plain-text form of a hover card, for a client that shows hover
// contents only as plain text: the card as HoverCard writes it, without the
// fences that mark its code and texts as such in markdown, which such a
// client would show as they are.
#pragma once

#include "ProtocolDef.h"

namespace HoverCard {

// Makes the markdown card of `hover` "plaintext": every line of it but the
// fence lines (one that opens a fence, "```" and its language, and the "```"
// that closes it), in their order.
void ToPlainText(Hover& hover);

}  // namespace HoverCard
