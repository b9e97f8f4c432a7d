// The interpreter folder, read at start-up from "orvane.cnf" beside the
// adapter's executable (the file the language server writes).
#pragma once

#include <string>

// Reads "orvane.cnf" beside the executable into the session.
void ReadInstallPath();
// Reads `file`, a JSON object whose member "orvanepath" is a string, and
// stores that string as the interpreter folder, exactly as written. Every
// failure (no such file, a short read, no JSON object, no string member) is
// silent and leaves the folder as it was.
void ReadInstallPathFrom(const std::string& file);
