// The host stand-ins, and the library's view of the host (host/host.h)
// agreeing with the stand-ins' own headers: this file includes both, so a
// declaration that differs does not compile.
#include "host/alloc.h"
#include "host/host.h"
#include "support/qortest.h"

#include <qorcfe.h>
#include <qorerr.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(Qorerr, CountsBlocksAndNeverAnswersNull) {
    const long start = QorerrBlocksInUse();
    // A request for zero bytes still yields a block that counts and has to be freed.
    void* empty = ndbgmalloc(0);
    ASSERT_NE(empty, nullptr);
    auto* bytes = static_cast<char*>(ndbgmalloc(3));
    std::memcpy(bytes, "abc", 3);
    bytes = static_cast<char*>(ndbgrealloc(bytes, 1 << 20));
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    // Blocks are counted, not bytes, so the reallocation to 1 MiB leaves the count at two.
    EXPECT_EQ(QorerrBlocksInUse(), start + 2);
    ndbgfree(bytes);
    ndbgfree(empty);
    // Freeing null is accepted and must not lower the count.
    ndbgfree(nullptr);
    EXPECT_EQ(QorerrBlocksInUse(), start);
}

TEST(QorerrDeathTest, AnImpossibleSizeFailsLoudly) {
    EXPECT_DEATH(ndbgmalloc(SIZE_MAX), "out of memory");
    // The byte size of so many records does not fit in 64 bits; it has to end in the same failure
    // instead of a small block.
    EXPECT_DEATH(HostAllocArray<_snode>(UINT64_MAX / 2), "out of memory");
    // Growth past what the 32-bit counters can describe never wraps to a small block.
    EXPECT_DEATH(
        {
            uint32_t capacity = UINT32_MAX - 10;
            HostGrowArray(HostAllocArray<_sitem>(1), capacity, 7281);
        },
        "out of memory");
}

TEST(Qorerr, ArraySizesNeverWrap) {
    EXPECT_EQ(HostArrayBytes(3, 36), 108u);
    // The smallest count whose product with 36 exceeds SIZE_MAX. The answer sticks at SIZE_MAX, a
    // size the allocator refuses.
    EXPECT_EQ(HostArrayBytes(SIZE_MAX / 36 + 1, 36), SIZE_MAX);
    EXPECT_EQ(HostArrayBytes(UINT64_MAX, 2), SIZE_MAX);
}

TEST(Qorerr, WarningsPrintCodeAndLineOrGoToTheHandler) {
    testing::internal::CaptureStderr();
    Zm4Warning(QOR_WARNING_FP_FAULT, nullptr, 12, nullptr, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning 0x4000006C in line 12\n");

    // From here on warnings go to the log instead of stderr.
    qortest::WarningLog log;
    HostWarn(QOR_WARNING_OPERAND_TYPES, 7);
    ASSERT_EQ(log.warnings().size(), 1u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(log.warnings()[0], (qortest::Warning{QOR_WARNING_OPERAND_TYPES, 7}));
    EXPECT_TRUE(log.allPlain());
}

TEST(Qorcfe, OptionsAnswerTheLastValueSet) {
    EXPECT_EQ(OptionIsSet(1234), 0);
    QorcfeSetOption(1234, 1);
    // Only zero or non-zero matters here, not the exact value.
    EXPECT_NE(OptionIsSet(1234), 0);
    QorcfeSetOption(1234, 0);
    EXPECT_EQ(OptionIsSet(1234), 0);
}

TEST(Qorcfe, PragmaVectorsRecordTheirCapacity) {
    const long start = QorcfePragmaVectorsInUse();
    PRAGMAVECTOR* vector = PragmaVectorNew(12);
    EXPECT_EQ(QorcfePragmaVectorCapacity(vector), 12u);
    PragmaVectorReset(vector);
    // A reset keeps the vector alive; only the delete below lowers the count.
    EXPECT_EQ(QorcfePragmaVectorsInUse(), start + 1);
    PragmaVectorDelete(vector);
    EXPECT_EQ(QorcfePragmaVectorsInUse(), start);
}

} // namespace
