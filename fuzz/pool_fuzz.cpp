// Drives both pools with operations read from the input and checks every
// answer against the reference model of their chains (pool_model.h): the copy
// of the first live equal entry, free entries reused in chain order, the
// first value given for a keyed string, and at the end every chain entry by
// entry. Runs of many distinct strings make the index grow and leave holes.
// The byte that picks an operation also picks where its bytes come from: the
// caller's buffer or a live copy a pool answered earlier (poolmodel::Source).
#include "fuzz/fuzz_support.h"
#include "fuzz/pool_model.h"

#include <qorerr.h>
#include <qorgraph.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Input = FuzzInput;
using poolmodel::Model;
using poolmodel::Source;

// Strings a run adds per unit of its length byte.
constexpr unsigned RUN_STEP = 16;
// In a run, every this many strings one is released again.
constexpr unsigned RUN_RELEASE_EVERY = 16;
// Run strings one input may add at most: enough (with few released) for the
// index to double, few enough that a long input stays quick.
constexpr uint32_t RUN_MOST_STRINGS = 3'400;
// Operations a step may take; the operation byte's value above them picks
// the source of the step's bytes.
constexpr unsigned OPERATION_COUNT = 8;
// Bits of an input's first byte: the pool is initialised first; runs are made.
constexpr uint8_t INIT_FLAG = 1;
constexpr uint8_t RUNS_FLAG = 2;

// A short byte string over a small alphabet, zero bytes included, so that
// equal strings, prefixes and bucket collisions all occur often.
std::string Bytes(Input& in) {
    std::string bytes(in.byte() % 9, '\0');
    for (char& c : bytes)
        c = static_cast<char>(in.byte() % 5);
    return bytes;
}

// The strings of a run: 4 bytes of a counter that no short string above
// reaches (their bytes are below 5), so each is new to the pool.
std::string RunString(uint32_t counter) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(0x80 | ((counter >> (7 * i)) & 0x7F));
    return bytes;
}

// Each step's operation, source, string length and whether the interning
// pool holds the string afterwards, when the output is kept: the gate
// compares them between the targets.
bool printSteps = false;

void PrintStep(unsigned operation, Source source, const std::string& bytes) {
    const bool held = MemPoolGet(bytes.data(), static_cast<unsigned long>(bytes.size())) != nullptr;
    std::printf("%u %u %lu %d\n", operation, static_cast<unsigned>(source),
                static_cast<unsigned long>(bytes.size()), held ? 1 : 0);
}

void Step(Input& in, Model& model, uint32_t& counter) {
    const std::string bytes = Bytes(in);
    const unsigned choice = in.byte();
    const unsigned operation = choice % OPERATION_COUNT;
    const auto source = static_cast<Source>(choice / OPERATION_COUNT % poolmodel::SOURCE_COUNT);
    switch (operation) {
    case 0:
        CHECK(poolmodel::Intern(model, bytes, source));
        break;
    case 1:
        CHECK(poolmodel::Lookup(model, bytes, source));
        break;
    case 2:
        CHECK(poolmodel::Insert(model, bytes, source));
        break;
    case 3:
        CHECK(poolmodel::Release(model, bytes, source));
        CHECK(poolmodel::Lookup(model, bytes));
        break;
    case 4:
        CHECK(poolmodel::KeyedInsert(model, bytes, uintptr_t{in.byte()} * 0x01010101u, source));
        break;
    case 5:
        CHECK(poolmodel::KeyedLookup(model, bytes, source));
        break;
    case 6: // the pools never see each other's strings
        CHECK(poolmodel::Lookup(model, bytes, source));
        CHECK(poolmodel::KeyedLookup(model, bytes, source));
        break;
    case 7: { // a run of new strings, some released again
        const unsigned count = unsigned{in.byte()} * RUN_STEP;
        for (unsigned i = 0; i < count && counter < RUN_MOST_STRINGS; ++i) {
            const std::string fresh = RunString(counter++);
            CHECK(poolmodel::Intern(model, fresh));
            if (i % RUN_RELEASE_EVERY == 0)
                CHECK(poolmodel::Release(model, fresh, source));
        }
        break;
    }
    }
    if (printSteps)
        PrintStep(operation, source, bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (FuzzKeptOutput() != nullptr) {
        if (!FuzzRedirectOutput())
            std::abort();
        printSteps = true;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const long blocks = QorerrBlocksInUse();
    Input in(data, size);
    // Either pool may be used before its Init: the first insertion creates it.
    const uint8_t setup = in.byte();
    if (setup & INIT_FLAG)
        CHECK(MemPoolInit() == 1);
    if (in.byte() & INIT_FLAG)
        CHECK(AslPoolInit() == 1);
    Model model;
    // Runs are the slow operation: only inputs that ask for them make any.
    uint32_t counter = setup & RUNS_FLAG ? 0 : RUN_MOST_STRINGS;
    while (!in.done())
        Step(in, model, counter);
    CHECK(poolmodel::Agrees(model));
    CHECK(MemPoolDelete() == 1);
    CHECK(AslPoolDelete() == 1);
    CHECK(MemPoolDelete() == 1);
    CHECK(QorerrBlocksInUse() == blocks);
    return 0;
}
