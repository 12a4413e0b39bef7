// What the pool tests share beside the pool fixture: strings that collide and
// the entries of a chain.
#ifndef QORGRAPH_TESTS_POOL_SUPPORT_H
#define QORGRAPH_TESTS_POOL_SUPPORT_H

#include "pool/pool_internal.h"
#include "support/qortest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pooltest {

// The bucket of a string held in a std::string.
inline uint32_t BucketOf(const std::string& text) {
    return MemPoolHash(text.data(), text.size());
}

// `count` different strings of one bucket, found with the hash itself.
inline std::vector<std::string> SameBucket(size_t count) {
    std::vector<std::string> strings{"s0"};
    const uint32_t bucket = BucketOf(strings[0]);
    for (unsigned i = 1; strings.size() < count; ++i) {
        std::string candidate = "s" + std::to_string(i);
        if (BucketOf(candidate) == bucket)
            strings.push_back(candidate);
    }
    return strings;
}

// The entries of a chain from its head, free ones included.
template <typename Entry>
std::vector<const Entry*> Chain(const Entry* head) {
    std::vector<const Entry*> entries;
    for (const Entry* entry = head; entry != nullptr; entry = entry->next)
        entries.push_back(entry);
    return entries;
}

} // namespace pooltest

#endif // QORGRAPH_TESTS_POOL_SUPPORT_H
