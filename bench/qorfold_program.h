// The program that qorfold and another compiler both compile in the front
// end benchmark (qorfold_bench): assignments of one shape, an integer fold
// and a real fold beside a name that does not fold,
//
//   x17 := (332 + 971) * 155 - 51 * 2 + y * (332.5 * 971.25 + 155.0 / 51.0)
//
// with numbers that change from statement to statement. The generator is a
// fixed linear congruential sequence, so every run and every target makes
// the same program, and the library floor (qorfold_floor) makes the same
// calls from the same numbers without reading any text.
#ifndef QOR_BENCH_QORFOLD_PROGRAM_H
#define QOR_BENCH_QORFOLD_PROGRAM_H

#include <cstdint>
#include <cstdio>
#include <string>

// The statements the benchmark compiles unless told otherwise.
constexpr long PROGRAM_STATEMENTS = 200000;

// The sequence's start and its step (the constants of the C standard's
// example rand(), kept to 31 bits).
constexpr uint32_t PROGRAM_SEED = 12345;
constexpr uint32_t PROGRAM_MULTIPLIER = 1103515245;
constexpr uint32_t PROGRAM_INCREMENT = 12345;
constexpr uint32_t PROGRAM_MASK = 0x7FFFFFFF;

// The ranges of the four numbers: a and b from 0, c and d from 1 (c and d
// divide; a zero would be a fault, not the work measured).
constexpr uint32_t PROGRAM_OPERAND_RANGE = 1000; // a, b, c
constexpr uint32_t PROGRAM_DIVISOR_RANGE = 100;  // d

// The numbers of one statement: `(a + b) * c - d * 2 + y * (a.5 * b.25 + c.0 / d.0)`.
struct ProgramNumbers {
    int a;
    int b;
    int c;
    int d;
};

struct ProgramSequence {
    uint32_t state = PROGRAM_SEED;
};

// The sequence's low bits repeat within a short period: a draw takes the
// high ones, as that rand() does.
constexpr int PROGRAM_DRAW_SHIFT = 16;

inline uint32_t ProgramDraw(ProgramSequence& sequence, uint32_t range) {
    sequence.state = (sequence.state * PROGRAM_MULTIPLIER + PROGRAM_INCREMENT) & PROGRAM_MASK;
    return (sequence.state >> PROGRAM_DRAW_SHIFT) % range;
}

inline ProgramNumbers ProgramNext(ProgramSequence& sequence) {
    ProgramNumbers numbers{};
    numbers.a = static_cast<int>(ProgramDraw(sequence, PROGRAM_OPERAND_RANGE));
    numbers.b = static_cast<int>(ProgramDraw(sequence, PROGRAM_OPERAND_RANGE));
    numbers.c = static_cast<int>(ProgramDraw(sequence, PROGRAM_OPERAND_RANGE)) + 1;
    numbers.d = static_cast<int>(ProgramDraw(sequence, PROGRAM_DIVISOR_RANGE)) + 1;
    return numbers;
}

// The languages the program is written in: they differ only in the
// assignment's spelling.
enum class ProgramLanguage { QORFOLD, LUA };

// Statement `index` in `language`, with its line end.
inline std::string ProgramStatement(ProgramLanguage language, long index, const ProgramNumbers& n) {
    char line[160];
    const char* assign = language == ProgramLanguage::QORFOLD ? ":=" : "=";
    std::snprintf(line, sizeof line,
                  "x%ld %s (%d + %d) * %d - %d * 2 + y * (%d.5 * %d.25 + %d.0 / %d.0)\n", index,
                  assign, n.a, n.b, n.c, n.d, n.a, n.b, n.c, n.d);
    return line;
}

#endif // QOR_BENCH_QORFOLD_PROGRAM_H
