/*
 * Leaves the workspace untouched; only a save carrying an id gets a reply.
 */
#include "textDocumentHandle.h"

namespace textDocument {

void didSave::Run(JsonObject* message) { AnswerWhenSentWithId(message); }

}  // namespace textDocument
