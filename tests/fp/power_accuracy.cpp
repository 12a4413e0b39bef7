// The power's accuracy over the hard set that tests/fp/power_reference.py
// writes from mpmath (large |y * log2 x|, bases next to 1, results next to
// the thresholds, negative bases, exact powers, random operands): every
// folded power the nearest double to the exact value, none flagged.
//
// Measured over 10,000,000 pairs of the same classes (the suite's 1,000,000
// first), on x86_64, i686 and Windows alike: 0 not the nearest double. The
// power before its rounding test and last stage was within 0.500035 ulp,
// with 39 not the nearest (3 of the suite's million); on the million glibc's
// pow measures 0.507 ulp (802 not the nearest), the power before that, whose
// y * log2(x) was rounded once at 64 bits, 0.684 (8,717).
//
// Usage: power_accuracy FILE [POWERS]
// With POWERS, each folded power's bits are written there too (8 bytes,
// little-endian), for the gate to compare between the targets.
#include "fp/guard.h"
#include "fp/home.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The nearest double is at most half an ulp from the exact power.
constexpr double MAX_ULPS = 0.5;
// A record of the file: base, exponent, the exact power rounded to the
// nearest double (hi) and the rest in ulps of hi.
constexpr size_t RECORD_DOUBLES = 4;
// A double's significand bits after the leading one.
constexpr int FRACTION_BITS = 52;

struct Worst {
    double ulps = 0;
    double base = 0;
    double exponent = 0;
};

// The error of `power` in ulps of the exact value hi + rest * ulp(hi):
// ulp(hi) is halved where hi is a power of 2 and the exact value lies below
// it.
double UlpsOff(double power, double hi, double rest) {
    int exponent;
    const double fraction = std::frexp(std::fabs(hi), &exponent);
    const long double ulp = std::ldexp(1.0L, exponent - 1 - FRACTION_BITS);
    const long double off = std::fabs((power - static_cast<long double>(hi)) / ulp - rest);
    return static_cast<double>(fraction == 0.5 && rest < 0 ? off * 2 : off);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: power_accuracy FILE [POWERS]\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<double> records;
    double record[RECORD_DOUBLES];
    while (std::fread(record, sizeof record, 1, file) == 1)
        records.insert(records.end(), record, record + RECORD_DOUBLES);
    std::fclose(file);
    const size_t count = records.size() / RECORD_DOUBLES;
    if (count == 0) {
        std::fprintf(stderr, "%s: no records\n", argv[1]);
        return 2;
    }

    std::FILE* powers = nullptr;
    if (argc == 3 && (powers = std::fopen(argv[2], "wb")) == nullptr) {
        std::perror(argv[2]);
        return 2;
    }
    Worst worst;
    size_t offNearest = 0;
    size_t flagged = 0;
    for (size_t i = 0; i < count; ++i) {
        const double* r = &records[i * RECORD_DOUBLES];
        FpGuardBegin();
        const uint64_t bits = FpSettle(FpHomePower(r[0], r[1]));
        const bool flaggedHere = FpGuardEnd();
        if (powers != nullptr) {
            unsigned char bytes[sizeof bits];
            for (size_t b = 0; b < sizeof bits; ++b)
                bytes[b] = static_cast<unsigned char>(bits >> (8 * b));
            std::fwrite(bytes, sizeof bytes, 1, powers);
        }
        const double power = FpFromBits(bits);
        if (flaggedHere) {
            if (++flagged <= 10)
                std::printf("flagged: %a ** %a\n", r[0], r[1]);
            continue;
        }
        const double ulps = UlpsOff(power, r[2], r[3]);
        if (power != r[2] && ++offNearest <= 10)
            std::printf("off the nearest double by %.9f ulp: %a ** %a\n", ulps, r[0], r[1]);
        if (ulps > worst.ulps)
            worst = {ulps, r[0], r[1]};
    }
    if (powers != nullptr && std::fclose(powers) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    std::printf("%zu powers: worst %.9f ulp at %a ** %a; %zu not the nearest double, %zu "
                "flagged\n",
                count, worst.ulps, worst.base, worst.exponent, offNearest, flagged);
    if (worst.ulps > MAX_ULPS || offNearest != 0 || flagged != 0) {
        std::printf("FAILED: more than %.2f ulp, not the nearest double, or flagged\n", MAX_ULPS);
        return 1;
    }
    return 0;
}
