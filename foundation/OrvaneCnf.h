// Where "orvane.cnf" lies: beside the running executable. The language
// server writes the interpreter's home folder into it and the debug adapter
// reads it from there, so both programs are installed in one folder.
#pragma once

#include <string>

// "orvane.cnf" in the folder of the running executable; empty when that
// folder cannot be found.
std::string OrvaneCnfPath();
