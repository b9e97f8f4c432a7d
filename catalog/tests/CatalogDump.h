#pragma once

// The catalog as the dump tool prints it: the tool is run once per test
// binary, without arguments, and its output is parsed with the foundation's
// reader.

#include <string>
#include <vector>

#include "Json.h"

struct CatalogDumpRun {
  int status = -1;  // the tool's exit status; -1 when it could not be run
  std::string out;  // everything it wrote to standard output
  JsonRoot json;    // that output, parsed
};

// Runs the tool on the first call; every call gives that one run.
CatalogDumpRun& CatalogDump();

// The member of an object, or null.
JsonObject* Member(JsonObject* object, const char* key);
// The keys of an object in order; empty for anything else.
std::vector<std::string> MemberKeys(JsonObject* object);
// The texts of an array of strings; empty for anything else.
std::vector<std::string> JsonTexts(JsonObject* list);
