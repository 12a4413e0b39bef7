// Whether this translation unit is built with AddressSanitizer, asked once for
// every compiler the library is built with: GCC says it with a macro, clang
// through __has_feature. QOR_ADDRESS_SANITIZER is defined (to 1) or not.
#ifndef QORGRAPH_UTIL_SANITIZER_H
#define QORGRAPH_UTIL_SANITIZER_H

#if defined(__SANITIZE_ADDRESS__)
#define QOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QOR_ADDRESS_SANITIZER 1
#endif
#endif

#endif // QORGRAPH_UTIL_SANITIZER_H
