// The interpreter's home folder, read at start-up from "orvane.cnf" beside the
// adapter's executable (the file the language server writes).
#pragma once

#include <string>

// Reads "orvane.cnf" beside the executable into the session, and with it
// why no folder was read, for the answer to "initialize".
void ReadInstallPath();
// Reads `file`, a JSON object whose member "orvanepath" is a string (after
// a UTF-8 byte-order mark, when the file begins with one), and
// stores that string as the home folder, exactly as written (a relative one
// behind the folder of `file` and a "/"). Every
// failure (no such file, a short read, no JSON object, no string member)
// writes nothing and leaves the folder as it was. Returns what was wrong,
// the file's path first, or "" when a folder that is not empty was stored.
std::string ReadHomeFolderFrom(const std::string& file);
