#include "StartUp.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string>

#include "HomeFolder.h"
#include "ILogger.h"
#include "OVWorkSpace.h"
#include "Platform.h"
#include "PlatformLinux.h"

void StartUp(int argc, char* argv[]) {
  Platform* platform = PlatformLinux::GetPlatform();
  // Type inference follows names into every document through the workspace.
  RegisterWorkSpaceQuery(&g_WorkSpace);
  g_pLog->Info("begin");
  if (argc <= 1) return;

  g_pLog->Info("Orvane Home:%s", argv[1]);
  OVWorkSpace& ws = g_WorkSpace;
  ws.m_home = MakeHomeFolder(argv[1]);
  // A folder that does not exist is not recorded: the debug adapter keeps
  // the one recorded before.
  if (!ws.m_home.empty() && platform->access(ws.m_home.c_str()) != 0)
    fprintf(stderr, "ovls: the home folder %s does not exist; no library is listed\n",
            ws.m_home.c_str());
  else
    SaveOrvanePath(ws.m_home.c_str());
  // Without a home folder there is nothing to list (the relative names
  // would otherwise be taken from the working folder).
  if (!ws.m_home.empty()) ws.m_importDir.LoadImportDir(ws.m_home);

  if (argc > 2) {
    ws.m_locale = argv[2];
    g_pLog->Info("Locale:%s", argv[2]);
    ws.m_normalClass.Init(ws.m_locale);
    ws.m_normalModule.Init(ws.m_locale);
  }
}

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Each request builds its work and frees it again: a parse's tables, an
  // answer's text of hundreds of kilobytes. By default the C library hands
  // the freed top of the heap and every large block back to the system at
  // once, and the next request faults the same memory in again, page by
  // page, which cost more than the work itself (a formatting of 5,000 lines
  // took 35 ms instead of 2 ms). The peak stays what the largest request
  // needs.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
