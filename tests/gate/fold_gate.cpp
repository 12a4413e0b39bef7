// The folding gate's program: generates REAL operand pairs of every class
// from a fixed seed, folds each pair through every binary and unary operator
// and the constant-list REAL step through the public interface, and writes
// one line per pair (its operands) and one per fold (the pair, the operator,
// the resulting node with a REAL's exact bits, digits and decimals, and the
// warnings). tests/gate/run.sh
// runs it on every target and compares the files byte for byte.
//
// The operands are made from integers alone (bits, never a computed double),
// so every target folds the same pairs whatever its C library.
//
// Usage: fold_gate PAIRS FILE
#include "fp/bits.h"

#include <qorerr.h>
#include <qorgraph.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t SEED = 0x5EED000000000027;
// Pairs between two resets of the pool and the graph, so that neither grows
// with the run: a million folds intern a million records.
constexpr int BATCH_PAIRS = 1000;
constexpr unsigned GRAPH_CAPACITY = 64 * 1024;
constexpr int LINE = 7;

constexpr int BINARY_CODES[] = {OP_DOLLAR,   OP_MODULO,      OP_MULTIPLY,   OP_ADD,
                                OP_SUBTRACT, OP_DIVIDE,      OP_LESS,       OP_GREATER,
                                OP_POWER,    OP_EXACT_EQUAL, OP_AND,        OP_OR,
                                OP_EQUAL,    OP_NOT_EQUAL,   OP_LESS_EQUAL, OP_GREATER_EQUAL};
constexpr int UNARY_CODES[] = {OP_NOT, OP_UNARY_PLUS, OP_UNARY_MINUS};

// Doubles at the thresholds, as bits: the ends of the normal and subnormal
// ranges, the square roots of the largest and smallest normal (where
// products overflow or underflow), the ends of the 32-bit integers, 2^53,
// 2^63 and 2^64, and the powers' thresholds (1024 and -1074 with their
// neighbours, 0.5, 2, 10, 308.25, 1e308).
constexpr uint64_t THRESHOLDS[] = {
    0x7FEFFFFFFFFFFFFF, 0x0010000000000000, 0x000FFFFFFFFFFFFF, 0x0000000000000001,
    0x5FEFFFFFFFFFFFFF, 0x2000000000000000, 0x41DFFFFFFFC00000, 0xC1E0000000000000,
    0x41E0000000000000, 0xC1E0000000200000, 0x4340000000000000, 0x43E0000000000000,
    0x43F0000000000000, 0x4090000000000000, 0xC090C80000000000, 0xC08FF00000000000,
    0x3FE0000000000000, 0x4000000000000000, 0x4024000000000000, 0x4073440000000000,
    0x7FE1CCF385EBC8A0, 0x3FF0000000000001, 0x3FEFFFFFFFFFFFFF, 0x3FF0000000000000,
};
// Small values a front end writes: 0.1, 0.5, 1, 1.5, 2, 3, 7, 10, 100, 1e6.
constexpr uint64_t SMALL[] = {0x3FB999999999999A, 0x3FE0000000000000, 0x3FF0000000000000,
                              0x3FF8000000000000, 0x4000000000000000, 0x4008000000000000,
                              0x401C000000000000, 0x4024000000000000, 0x4059000000000000,
                              0x412E848000000000};

// splitmix64: integers only, the same on every target.
struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    uint64_t Below(uint64_t limit) { return Next() % limit; }
};

uint64_t Signed(Random& random, uint64_t bits) {
    return (random.Next() & 1) != 0 ? bits ^ FP_SIGN_BIT : bits;
}

// A neighbour of `bits`: up to 2^shift steps of the last bit either way,
// shift below NEAR_SHIFT_LIMIT.
constexpr uint64_t NEAR_SHIFT_LIMIT = 21;
uint64_t Near(Random& random, uint64_t bits) {
    const int shift = static_cast<int>(random.Below(NEAR_SHIFT_LIMIT));
    const uint64_t span = uint64_t{1} << shift;
    return bits + random.Below(2 * span + 1) - span;
}

enum class OperandClass : uint8_t {
    ZERO,
    SUBNORMAL,
    NORMAL,
    THRESHOLD,
    INFINITE,
    NAN_PAYLOAD,
    SMALL_VALUE,
    RANDOM_BITS,
    COUNT,
};

uint64_t OperandBits(Random& random, OperandClass kind) {
    switch (kind) {
    case OperandClass::ZERO:
        return Signed(random, 0);
    case OperandClass::SUBNORMAL:
        return Signed(random, random.Below(FP_FRACTION_BITS) + 1);
    case OperandClass::NORMAL:
        return Signed(random,
                      ((random.Below(FP_HIGHEST_NORMAL_EXPONENT) + 1) << FP_FRACTION_WIDTH) |
                          (random.Next() & FP_FRACTION_BITS));
    case OperandClass::THRESHOLD: {
        const uint64_t bits = THRESHOLDS[random.Below(sizeof THRESHOLDS / sizeof THRESHOLDS[0])];
        return Signed(random, random.Below(2) == 0 ? bits : Near(random, bits));
    }
    case OperandClass::INFINITE:
        return Signed(random, FP_EXPONENT_BITS);
    case OperandClass::NAN_PAYLOAD: {
        // quiet or signalling, a payload of a few low bits, a few high bits or
        // any bits; a signalling NaN's payload is never 0
        const uint64_t masks[] = {0x7, 0x0007000000000000, FP_FRACTION_BITS & ~FP_QUIET_BIT};
        uint64_t payload = random.Next() & masks[random.Below(3)];
        const uint64_t quiet = random.Below(2) == 0 ? FP_QUIET_BIT : 0;
        if (quiet == 0 && payload == 0)
            payload = 1;
        return Signed(random, FP_EXPONENT_BITS | quiet | payload);
    }
    case OperandClass::SMALL_VALUE:
        return Signed(random, SMALL[random.Below(sizeof SMALL / sizeof SMALL[0])]);
    case OperandClass::RANDOM_BITS:
    case OperandClass::COUNT:
        break;
    }
    return random.Next();
}

// The exact product of two significands below 2^32 and 2^33, as its high
// and low 64 bits.
void Multiply(uint64_t a, uint64_t b, uint64_t& high, uint64_t& low) {
    const uint64_t low32 = a * (b & 0xFFFFFFFF);
    const uint64_t high32 = a * (b >> 32); // b >> 32 is 0 or 1
    low = low32 + (high32 << 32);
    high = (high32 >> 32) + (low < low32 ? 1 : 0);
}

// Pairs whose exact result lies next to the middle of two doubles, where
// rounding to the x87's 64 bits first and rounding once differ, or exactly
// in the middle.
constexpr int PRECISION = 53;            // a double's significant bits
constexpr uint64_t HALFWAY_MARGIN = 100; // exponents away from both ends
void Halfway(Random& random, uint64_t& left, uint64_t& right) {
    const uint64_t exponent =
        random.Below(FP_HIGHEST_NORMAL_EXPONENT - 2 * HALFWAY_MARGIN) + HALFWAY_MARGIN;
    if (random.Below(2) == 0) {
        // a sum: right is half an ulp of left, exactly or with a tail below
        // the x87's 64 bits
        left = (exponent << FP_FRACTION_WIDTH) | (random.Next() & FP_FRACTION_BITS);
        // 2^41 of right's fraction is 2^-64 of left, the x87's last bit
        const uint64_t x87Last = uint64_t{1} << (FP_FRACTION_WIDTH - (64 - PRECISION));
        const uint64_t tails[] = {0, 1, x87Last, x87Last + 1, random.Next() & FP_FRACTION_BITS};
        right = ((exponent - PRECISION) << FP_FRACTION_WIDTH) |
                tails[random.Below(sizeof tails / sizeof tails[0])];
        left = Signed(random, left);
        right = Signed(random, right);
        return;
    }
    // a product of a 32-bit and a 33-bit significand, whose 65 bits hold a
    // halfway pattern after the 53rd (searched for, a few thousand tries)
    for (;;) {
        const uint64_t a = (uint64_t{1} << 31) | (random.Next() & 0x7FFFFFFF);
        const uint64_t b = (uint64_t{1} << 32) | (random.Next() & 0xFFFFFFFF);
        uint64_t high;
        uint64_t low;
        Multiply(a, b, high, low);
        // the product is below 2^65: 64 or 65 significant bits
        const int bits = high != 0 ? 65 : 64;
        const int below = bits - PRECISION; // bits below a double's last
        const uint64_t tail = low & ((uint64_t{1} << below) - 1);
        const uint64_t middle = uint64_t{1} << (below - 1);
        if (tail < middle - 2 || tail > middle + 2)
            continue;
        // the leading bits to the implicit bit's place; the exponents add up
        // to about 2^1
        left =
            (exponent << FP_FRACTION_WIDTH) | ((a << (FP_FRACTION_WIDTH - 31)) & FP_FRACTION_BITS);
        right = ((FP_HIGHEST_NORMAL_EXPONENT + 1 - exponent) << FP_FRACTION_WIDTH) |
                ((b << (FP_FRACTION_WIDTH - 32)) & FP_FRACTION_BITS);
        left = Signed(random, left);
        right = Signed(random, right);
        return;
    }
}

// One operand: its bits, digit and decimal counts, and whether it is given
// as an INTEGER (of the low 32 bits) instead.
struct Operand {
    uint64_t bits;
    int16_t digits;
    int16_t decimals;
    bool integer;
};

int16_t Count(Random& random) {
    const int16_t counts[] = {-1, 0, 1, 2, 3, 10, 32767, -32768};
    return counts[random.Below(sizeof counts / sizeof counts[0])];
}

void Pair(Random& random, Operand& left, Operand& right) {
    constexpr uint64_t HALFWAY_SHARE = 8; // one pair in eight
    if (random.Below(HALFWAY_SHARE) == 0) {
        Halfway(random, left.bits, right.bits);
    } else {
        const auto classes = static_cast<uint64_t>(OperandClass::COUNT);
        left.bits = OperandBits(random, static_cast<OperandClass>(random.Below(classes)));
        right.bits = OperandBits(random, static_cast<OperandClass>(random.Below(classes)));
    }
    for (Operand* operand : {&left, &right}) {
        operand->digits = Count(random);
        operand->decimals = Count(random);
        constexpr uint64_t INTEGER_SHARE = 16;
        operand->integer = random.Below(INTEGER_SHARE) == 0;
    }
}

// ---- the output -----------------------------------------------------------

std::string line;     // the current fold's line
std::string warnings; // the codes the current fold gave

void CollectWarning(int code, char*, int, char*, int) {
    warnings += ' ';
    warnings += std::to_string(code);
}

void Hex(uint64_t value) {
    static const char DIGITS[] = "0123456789ABCDEF";
    char text[17];
    for (int i = 15; i >= 0; --i, value >>= 4)
        text[i] = DIGITS[value & 0xF];
    text[16] = '\0';
    line += text;
}

void Number(long value) {
    line += std::to_string(value);
}

// The node's type and value: a REAL by its record's bits and counts, an
// INTEGER or BOOLEAN by its number, an OPERATOR by its code.
void Describe(_sgraph* graph, unsigned long node) {
    const _snode& record = graph->nodes[node];
    Number(record.type);
    line += ' ';
    if (record.type == NODE_REAL) {
        const auto* real = reinterpret_cast<const REAL64*>(record.value);
        uint64_t bits;
        std::memcpy(&bits, &real->value, sizeof bits);
        Hex(bits);
        line += ' ';
        Number(real->digits);
        line += ' ';
        Number(real->decimals);
    } else {
        Number(static_cast<long>(static_cast<int32_t>(record.value)));
    }
}

struct Output {
    std::FILE* file;
    unsigned long folds = 0;

    void Write() {
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file);
        line.clear();
    }
    // Ends a fold's line with its warnings.
    void End() {
        line += warnings;
        warnings.clear();
        Write();
        ++folds;
    }
};

// ---- the folds ------------------------------------------------------------

struct Batch {
    _sgraph* graph;
    std::vector<REAL64> records; // stable: reserved for the batch
};

unsigned long Make(Batch& batch, const Operand& operand) {
    unsigned long node;
    if (operand.integer) {
        node =
            SnodeInteger(batch.graph, static_cast<long>(static_cast<int32_t>(operand.bits)), LINE);
    } else {
        REAL64 record;
        std::memset(&record, 0, sizeof record);
        std::memcpy(&record.value, &operand.bits, sizeof record.value);
        record.digits = operand.digits;
        record.decimals = operand.decimals;
        batch.records.push_back(record);
        node = SnodeReal(batch.graph, &batch.records.back(), LINE);
    }
    batch.graph->nodes[node].flags = SNODE_CONSTANT;
    return node;
}

unsigned long Item(_sgraph* graph, unsigned long value, bool written) {
    const unsigned long item = Snode(graph, NODE_CONSTNAME, LINE);
    SnodeSetRight(graph, item, value);
    if (written)
        graph->nodes[item].origin = SNODE_VALUE_WRITTEN;
    return item;
}

// The pair's own line, before its folds: each operand's kind (R or I), bits,
// digits and decimals, so that a differing fold shows what it folded.
void PrintPair(Output& out, unsigned long pair, const Operand& left, const Operand& right) {
    Number(static_cast<long>(pair));
    line += " =";
    for (const Operand* operand : {&left, &right}) {
        line += operand->integer ? " I " : " R ";
        Hex(operand->bits);
        line += ' ';
        Number(operand->digits);
        line += ' ';
        Number(operand->decimals);
    }
    out.Write();
}

void FoldPair(Batch& batch, Output& out, unsigned long pair, const Operand& left,
              const Operand& right) {
    PrintPair(out, pair, left, right);
    for (const int code : BINARY_CODES) {
        const unsigned long l = Make(batch, left);
        const unsigned long r = Make(batch, right);
        Number(static_cast<long>(pair));
        line += ' ';
        Number(code);
        line += ' ';
        Describe(batch.graph, BuildBinaryOperation(batch.graph, code, l, r));
        out.End();
    }
    for (const int code : UNARY_CODES) {
        const unsigned long operand = Make(batch, left);
        Number(static_cast<long>(pair));
        line += ' ';
        Number(code);
        line += ' ';
        Describe(batch.graph, BuildUnaryOperation(batch.graph, code, operand));
        out.End();
    }
    // The constant-list step: the left value written on the first item, the
    // right value and the left one unwritten after it, so that the REAL
    // values are numbered from the written one.
    const unsigned long first = Item(batch.graph, Make(batch, left), true);
    const unsigned long second = Item(batch.graph, Make(batch, right), false);
    const unsigned long third = Item(batch.graph, Make(batch, left), false);
    SnodeSetLeft(batch.graph, first, second);
    SnodeSetLeft(batch.graph, second, third);
    int status = -1;
    SnodeConst(batch.graph, first, LINE, &status);
    Number(static_cast<long>(pair));
    line += " const ";
    Number(status);
    for (const unsigned long item : {first, second, third}) {
        line += ' ';
        Describe(batch.graph, batch.graph->nodes[item].right);
    }
    out.End();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fold_gate PAIRS FILE\n");
        return 2;
    }
    const unsigned long pairs = std::strtoul(argv[1], nullptr, 10);
    Output out{std::fopen(argv[2], "wb")};
    if (out.file == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    QorerrSetWarningHandler(CollectWarning);
    Random random{SEED};
    for (unsigned long start = 0; start < pairs; start += BATCH_PAIRS) {
        MemPoolInit();
        Batch batch{Sgraph(GRAPH_CAPACITY), {}};
        constexpr size_t RECORDS_PER_PAIR = 2 * 16 + 3 + 3;
        batch.records.reserve(BATCH_PAIRS * RECORDS_PER_PAIR);
        for (unsigned long pair = start; pair < pairs && pair < start + BATCH_PAIRS; ++pair) {
            Operand left{};
            Operand right{};
            Pair(random, left, right);
            FoldPair(batch, out, pair, left, right);
        }
        SgraphDelete(batch.graph);
        MemPoolDelete();
    }
    QorerrSetWarningHandler(nullptr);
    const bool written = std::fclose(out.file) == 0;
    std::fprintf(stderr, "fold_gate: %lu folds of %lu pairs\n", out.folds, pairs);
    return written ? 0 : 1;
}
