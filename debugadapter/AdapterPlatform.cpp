/*
 * Prefers a Platform already set in m_pThis over the PlatformLiunx one.
 */
#include "AdapterPlatform.h"

#include "PlatformLiunx.h"

Platform* AdapterPlatform() {
  if (Platform::m_pThis) return Platform::m_pThis;
  return PlatformLiunx::GetPlatform();
}
