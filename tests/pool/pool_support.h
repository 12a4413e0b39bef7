// What the pool tests share: a fixture that gives every test absent pools and
// checks that deleting them gave every block back, and strings that collide.
#ifndef QORGRAPH_TESTS_POOL_SUPPORT_H
#define QORGRAPH_TESTS_POOL_SUPPORT_H

#include "pool/pool_internal.h"
#include "support/qortest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pooltest {

// The pools are process-wide: each test starts with neither of them
// initialised and ends with both deleted and the host's block count back
// where it was at the start.
class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MemPoolDelete();
        AslPoolDelete();
        start_ = QorerrBlocksInUse();
    }
    void TearDown() override {
        EXPECT_EQ(MemPoolDelete(), 1);
        EXPECT_EQ(AslPoolDelete(), 1);
        EXPECT_EQ(QorerrBlocksInUse(), start_) << "pool blocks leaked or double-freed";
    }
    long start_ = 0;
};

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
