#include "AdapterPlatform.h"

#if defined(__APPLE__)
#include "PlatformMac.h"
#else
#include "PlatformLiunx.h"
#endif

Platform* AdapterPlatform() {
  if (Platform::m_pThis) return Platform::m_pThis;
#if defined(__APPLE__)
  return PlatformMac::GetPlatform();
#else
  return PlatformLiunx::GetPlatform();
#endif
}
