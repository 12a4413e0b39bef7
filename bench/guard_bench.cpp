// The floating-point guard on its own, around one multiply: no guard at all,
// a guard on the fenv.h calls, one on the SSE control/status register alone,
// and the folder's own guard. What a guard costs is its time minus the bare
// multiply's.
#include "bench.h"

#include "fp/guard.h"
#include "fp/home.h"
#include "fp/registers.h"

#include <cfenv>

namespace {

// Guarded multiplies per iteration.
constexpr uint32_t GUARD_ROUNDS = 100'000;

// The faults a folded computation must not raise; inexact alone is no fault.
constexpr int GUARD_FAULTS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW;

// Operands read through volatile so that no multiply is folded or hoisted.
volatile double guardLeft = 1.5;
volatile double guardRight = 2.25;
volatile double guardProduct;
volatile int guardRaised;

void GuardNone(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i)
                guardProduct = guardLeft * guardRight;
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}

void GuardFenv(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i) {
                std::feclearexcept(FE_ALL_EXCEPT);
                guardProduct = guardLeft * guardRight;
                guardRaised = std::fetestexcept(GUARD_FAULTS);
                std::fesetenv(FE_DFL_ENV);
            }
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}

void GuardLibrary(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i) {
                FpGuardBegin();
                guardProduct = guardLeft * guardRight;
                guardRaised = FpGuardEnd();
            }
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}

// The quiet guard of * and /, around an inexact product (in integers, as
// the folder computes it there) or quotient (on the x87), beside the same
// operation on the x87 without a guard.
volatile double quietLeft = 1.1;
volatile double quietRight = 2.3;
volatile uint64_t quietOutcome;

uint64_t QuietProduct() {
    const double left = quietLeft;
    const double right = quietRight;
    return FpHomeProductBits(FpBits(left), FpBits(right));
}
uint64_t QuietQuotient() {
    return FpSettle(FpHomeQuotient(quietLeft, quietRight));
}
uint64_t BareProduct() {
    return FpSettle(FpHomeProduct(quietLeft, quietRight));
}

using QuietWork = uint64_t (*)();

void GuardBare(benchmark::State& state, QuietWork work) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i)
                quietOutcome = work();
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}

void GuardQuiet(benchmark::State& state, QuietWork work) {
    for (auto _ : state) {
        // The benchmark's own arithmetic leaves the precision flag in MXCSR.
        FpGuardEnd();
        uint32_t quiet = 0;
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i) {
                if (!FpGuardQuietBegin())
                    continue;
                quietOutcome = work();
                FpGuardQuietEnd();
                ++quiet;
            }
        });
        if (quiet != GUARD_ROUNDS)
            state.SkipWithError("the quiet guard was not taken in the default state");
    }
    BenchItems(state, GUARD_ROUNDS);
}

#if QOR_FP_SSE_DOUBLES
// The default MXCSR entered before the computation and restored after it.

void GuardMxcsr(benchmark::State& state) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i) {
                MxcsrWrite(MXCSR_DEFAULT);
                guardProduct = guardLeft * guardRight;
                guardRaised = static_cast<int>(MxcsrRead() & FP_FAULT_FLAGS);
                MxcsrWrite(MXCSR_DEFAULT);
            }
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}

// The guard's parts one by one, each around the same multiply, so that the
// cost of a guard can be split into the instructions it is made of.
volatile uint32_t guardCsr;
volatile uint16_t guardWord;

void GuardPartStmxcsr() {
    guardCsr = MxcsrRead();
}
void GuardPartLdmxcsr() {
    MxcsrWrite(MXCSR_DEFAULT);
}
void GuardPartFnstsw() {
    guardWord = X87StatusRead();
}
void GuardPartFnstcw() {
    guardWord = X87ControlRead();
}
void GuardPartFnclex() {
    X87ClearFlags();
}
void GuardPartFldcw() {
    X87ControlWrite(X87_MASKED_CONTROL);
}

using GuardPart = void (*)();

void GuardParts(benchmark::State& state, GuardPart part) {
    for (auto _ : state) {
        BenchTimed(state, [&] {
            for (uint32_t i = 0; i < GUARD_ROUNDS; ++i) {
                part();
                guardProduct = guardLeft * guardRight;
            }
        });
    }
    BenchItems(state, GUARD_ROUNDS);
}
#endif

} // namespace

BENCHMARK(GuardNone)->Name("guard/none")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(GuardFenv)->Name("guard/fenv")->UseManualTime()->Unit(benchmark::kMicrosecond);
#if QOR_FP_SSE_DOUBLES
BENCHMARK(GuardMxcsr)->Name("guard/mxcsr")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, stmxcsr, GuardPartStmxcsr)
    ->Name("guard/part/stmxcsr")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, ldmxcsr, GuardPartLdmxcsr)
    ->Name("guard/part/ldmxcsr")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, fnstsw, GuardPartFnstsw)
    ->Name("guard/part/fnstsw")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, fnstcw, GuardPartFnstcw)
    ->Name("guard/part/fnstcw")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, fnclex, GuardPartFnclex)
    ->Name("guard/part/fnclex")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardParts, fldcw, GuardPartFldcw)
    ->Name("guard/part/fldcw")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(GuardLibrary)->Name("guard/library")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardBare, product, BareProduct)
    ->Name("guard/bare/product")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardBare, quotient, QuietQuotient)
    ->Name("guard/bare/quotient")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardQuiet, product, QuietProduct)
    ->Name("guard/quiet/product")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardQuiet, quotient, QuietQuotient)
    ->Name("guard/quiet/quotient")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
