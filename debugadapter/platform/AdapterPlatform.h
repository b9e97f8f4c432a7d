// The adapter's platform object: the backend of the system this build is
// for (PlatformMac on macOS, PlatformLinux elsewhere), created on the first
// call. Everything in the adapter reaches the operating system through it.
#pragma once

#include "Platform.h"

Platform* AdapterPlatform();
