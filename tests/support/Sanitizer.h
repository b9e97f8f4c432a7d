// OV_UNDER_SANITIZER is defined in a build under AddressSanitizer, whose
// runtime reserves far more address space than any small limit and needs
// descriptors of its own for its checks: a test that takes either away
// from its process skips there.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OV_UNDER_SANITIZER 1
#endif
