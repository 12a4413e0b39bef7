// Helpers shared by the test programs: graphs that release themselves, a
// check that no host block is left behind, the fixtures of every test that
// uses the pools, stdout capture and warnings collected in order.
#ifndef QORGRAPH_TESTS_QORTEST_H
#define QORGRAPH_TESTS_QORTEST_H

#include <qorgraph.h>
#include <qorerr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The checked build under AddressSanitizer poisons the records between the
// count and the capacity. A test that reads or writes them on purpose, to
// show what a call leaves there, is left out there, and says so.
#if defined(QOR_CHECKED) && defined(__SANITIZE_ADDRESS__)
#define QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED()                                             \
    GTEST_SKIP() << "reads free records on purpose; the checked build under "                      \
                    "AddressSanitizer poisons them"
#else
#define QORTEST_SKIP_WHERE_FREE_RECORDS_ARE_POISONED() static_cast<void>(0)
#endif

namespace qortest {

struct GraphDeleter {
    void operator()(_sgraph* graph) const { SgraphDelete(graph); }
};
using Graph = std::unique_ptr<_sgraph, GraphDeleter>;

inline Graph NewGraph(unsigned capacity = 100) {
    return Graph(Sgraph(capacity));
}

// Fails the test when the host holds more or fewer blocks at the end of the
// scope than at its start.
class BlocksBalance {
  public:
    BlocksBalance() : start_(QorerrBlocksInUse()) {}
    ~BlocksBalance() {
        EXPECT_EQ(QorerrBlocksInUse(), start_) << "host blocks leaked or double-freed";
    }
    BlocksBalance(const BlocksBalance&) = delete;
    BlocksBalance& operator=(const BlocksBalance&) = delete;

  private:
    long start_;
};

// The pools are process-wide: each test starts with neither of them
// initialised and ends with both deleted, and the host's block count is then
// back where it was at the start. The count is taken before a derived
// fixture's members exist and checked after they are gone.
class PoolTest : public testing::Test {
  protected:
    PoolTest() {
        // Only a test that failed leaves a pool behind; it must not count here.
        MemPoolDelete();
        AslPoolDelete();
        start_ = QorerrBlocksInUse();
    }
    ~PoolTest() override {
        EXPECT_EQ(QorerrBlocksInUse(), start_) << "host blocks leaked or double-freed";
    }
    void TearDown() override {
        EXPECT_EQ(MemPoolDelete(), 1);
        EXPECT_EQ(AslPoolDelete(), 1);
    }
    long start_ = 0;
};

// A PoolTest whose interning pool exists from the start, as the folders need.
class PooledTest : public PoolTest {
  protected:
    void SetUp() override {
        PoolTest::SetUp();
        ASSERT_EQ(MemPoolInit(), 1);
    }
};

// Everything `action` writes to stdout, as bytes.
template <typename Action>
std::string CaptureStdout(Action action) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    action();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

struct Warning {
    int code;
    int line;
    bool operator==(const Warning& other) const { return code == other.code && line == other.line; }
};

// Collects the warnings given while it lives, in order, instead of printing them.
class WarningLog {
  public:
    WarningLog() {
        Current() = this;
        QorerrSetWarningHandler(&WarningLog::Record);
    }
    ~WarningLog() {
        QorerrSetWarningHandler(nullptr);
        Current() = nullptr;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<Warning>& warnings() const { return warnings_; }
    // Texts and extra value of every warning must be null, null and 0.
    bool allPlain() const { return plain_; }

  private:
    static WarningLog*& Current() {
        static WarningLog* current = nullptr;
        return current;
    }
    static void Record(int code, char* text1, int line, char* text2, int extra) {
        WarningLog* log = Current();
        log->warnings_.push_back({code, line});
        if (text1 != nullptr || text2 != nullptr || extra != 0)
            log->plain_ = false;
    }
    std::vector<Warning> warnings_;
    bool plain_ = true;
};

inline std::ostream& operator<<(std::ostream& out, const Warning& warning) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(warning.code));
    return out << "{" << code << ", line " << warning.line << "}";
}

} // namespace qortest

#endif // QORGRAPH_TESTS_QORTEST_H
