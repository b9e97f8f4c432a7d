// The interpreter's home folder: how the command line's argument is stored,
// and the file "orvane.cnf" that records it beside the executable for the
// debug adapter.
#pragma once

#include <string>

#include "OrvaneCnf.h"

// A non-empty argument made absolute and given a trailing "/"; an empty one
// stays empty.
std::string MakeHomeFolder(const char* arg);

// The text of "orvane.cnf": {"orvanepath":"<home>"}, nothing more.
std::string OrvaneCnfText(const char* home);

// Replaces the file whole (a reader sees the old text or the new one); false,
// leaving it as it was, when it cannot be written, with the system's reason
// in `reason` when one is given.
bool WriteOrvaneCnf(const std::string& file, const char* home, std::string* reason = nullptr);

// Writes "orvane.cnf" beside the executable; when it cannot, says so in one
// line on standard error, naming the file and the reason, and goes on.
void SaveOrvanePath(const char* home);
