// Drives both pools with operations read from the input and checks every
// answer against a simple model: how many copies of each byte string the
// interning pool holds, and the values the keyed pool was given per string.
#include "fuzz/fuzz_support.h"

#include <qorerr.h>
#include <qorgraph.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

using Input = FuzzInput;

// A short byte string over a small alphabet, zero bytes included, so that
// equal strings, prefixes and bucket collisions all occur often.
std::string Bytes(Input& in) {
    std::string bytes(in.byte() % 9, '\0');
    for (char& c : bytes)
        c = static_cast<char>(in.byte() % 5);
    return bytes;
}

char* Data(std::string& bytes) {
    return bytes.data();
}

struct Model {
    std::unordered_map<std::string, long> copies;                // interning pool
    std::unordered_multimap<std::string, uintptr_t> keyedValues; // keyed pool, insertion order
    std::unordered_map<std::string, uintptr_t> firstValue;
};

void CheckCopy(const char* copy, const std::string& bytes) {
    CHECK(copy != nullptr);
    CHECK(std::memcmp(copy, bytes.data(), bytes.size()) == 0);
}

// Each step's operation, string length and model count, when the output is
// kept: the gate compares them between the targets.
bool printSteps = false;

void Step(Input& in, Model& model) {
    std::string bytes = Bytes(in);
    long& copies = model.copies[bytes];
    const int operation = in.byte() % 7;
    if (printSteps)
        std::printf("%d %lu %ld\n", operation, static_cast<unsigned long>(bytes.size()), copies);
    switch (operation) {
    case 0: { // intern
        char* const before = MemPoolGet(Data(bytes), bytes.size());
        char* const copy = MPAlloc(Data(bytes), bytes.size());
        CheckCopy(copy, bytes);
        if (copies > 0)
            CHECK(copy == before);
        else
            copies = 1;
        CHECK(MPAlloc(Data(bytes), bytes.size()) == copy);
        break;
    }
    case 1: { // look up
        char* const copy = MemPoolGet(Data(bytes), bytes.size());
        CHECK((copy != nullptr) == (copies > 0));
        if (copy != nullptr)
            CheckCopy(copy, bytes);
        break;
    }
    case 2: // insert a duplicate
        CHECK(MemPoolInsert(Data(bytes), bytes.size()) == 1);
        ++copies;
        CheckCopy(MemPoolGet(Data(bytes), bytes.size()), bytes);
        break;
    case 3: // release one copy
        MPFree(Data(bytes), bytes.size());
        if (copies > 0)
            --copies;
        CHECK((MemPoolGet(Data(bytes), bytes.size()) != nullptr) == (copies > 0));
        break;
    case 4: { // keyed insert
        const uintptr_t value = uintptr_t{in.byte()} * 0x01010101u;
        CHECK(AslPoolInsert(Data(bytes), bytes.size(), reinterpret_cast<void*>(value)) == 1);
        model.keyedValues.emplace(bytes, value);
        model.firstValue.emplace(bytes, value); // keeps the first
        break;
    }
    case 5: { // keyed look-up: the first value given for the string
        unsigned long value = 0xA5A5u;
        char* const copy = AslPoolGet(Data(bytes), bytes.size(), &value);
        const auto first = model.firstValue.find(bytes);
        if (first == model.firstValue.end()) {
            CHECK(copy == nullptr && value == 0xA5A5u);
        } else {
            CheckCopy(copy, bytes);
            CHECK(value == static_cast<unsigned long>(first->second));
        }
        break;
    }
    case 6: // the pools never see each other's strings
        if (copies == 0)
            CHECK(MemPoolGet(Data(bytes), bytes.size()) == nullptr);
        break;
    }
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
    if (in.byte() & 1)
        CHECK(MemPoolInit() == 1);
    if (in.byte() & 1)
        CHECK(AslPoolInit() == 1);
    Model model;
    while (!in.done())
        Step(in, model);
    CHECK(MemPoolDelete() == 1);
    CHECK(AslPoolDelete() == 1);
    CHECK(MemPoolDelete() == 1);
    CHECK(QorerrBlocksInUse() == blocks);
    return 0;
}
