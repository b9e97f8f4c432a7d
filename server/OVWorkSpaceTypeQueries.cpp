// The analyzer's type queries as the workspace answers them.  The fan-out
// over every document comes with the cross-file lookups; until then the
// workspace does not register itself for these queries, so each document's
// inference asks its own document only.
#include "OVWorkSpace.h"

void OVWorkSpace::FindProStructType(std::string&, std::vector<std::string>&, std::vector<std::string>*) {}

void OVWorkSpace::FindFuncReturnType(std::string&, std::vector<std::string>&, std::vector<std::string>*) {}

void OVWorkSpace::FindFuncParmType(const std::string&, int, std::vector<std::string>&,
                                   std::vector<std::string>*) {}

void OVWorkSpace::ClearTypeFindSet() {}
