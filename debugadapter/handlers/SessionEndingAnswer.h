// The queries that wait for the interpreter ("stackTrace", "evaluate",
// "variables") while the session is ending (SessionEnd.h): the query is
// neither sent nor waited for, and its request is answered as failed, so
// that the end goes ahead of it.
#pragma once

// After the query of the request `seq` of `command`: true when the session
// is ending, the request then answered with "success": false and "the
// session is ending"; false, with nothing written, otherwise.
bool AnsweredAsSessionEnding(int seq, const char* command);
