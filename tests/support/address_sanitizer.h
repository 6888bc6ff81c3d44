#pragma once

// Defines TAVRIX_ADDRESS_SANITIZER when the build runs under the address sanitizer, which GCC
// and clang announce differently.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_ADDRESS_SANITIZER 1
#endif
#endif
