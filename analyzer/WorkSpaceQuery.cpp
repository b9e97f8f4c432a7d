#include "WorkSpaceQuery.h"

namespace {
// Constant-initialised, so it is null before any static constructor runs
// and a workspace built during static initialisation can register itself.
IWorkSpaceQuery* g_registeredWorkSpace = nullptr;
}  // namespace

void RegisterWorkSpaceQuery(IWorkSpaceQuery* workspace) { g_registeredWorkSpace = workspace; }

IWorkSpaceQuery* RegisteredWorkSpaceQuery() { return g_registeredWorkSpace; }

IWorkSpaceQuery& WorkSpaceQueryOr(IWorkSpaceQuery& fallback) {
  return g_registeredWorkSpace ? *g_registeredWorkSpace : fallback;
}
