/*
 * Returns the platform object already set, else asks the backend chosen at compile time.
 */
#include "AdapterPlatform.h"

#if defined(__APPLE__)
#include "PlatformMac.h"
#else
#include "PlatformLinux.h"
#endif

Platform* AdapterPlatform() {
  if (Platform::m_pThis) return Platform::m_pThis;
#if defined(__APPLE__)
  return PlatformMac::GetPlatform();
#else
  return PlatformLinux::GetPlatform();
#endif
}
