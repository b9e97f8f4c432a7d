/*
 * Answers for the caller, which must then return without a second response.
 */
#include "SessionEndingAnswer.h"

#include "DapMessage.h"
#include "SessionEnd.h"

bool AnsweredAsSessionEnding(int seq, const char* command) {
  if (!SessionEnding()) return false;
  SendDapErrorResponse(seq, command, "the session is ending");
  return true;
}
