#!/usr/bin/env python3
"""Writes the hard set of the power's accuracy test: operand pairs where an
extended-precision power runs short, each with the exact power from mpmath.

Usage: power_reference.py COUNT FILE

FILE receives COUNT records of four little-endian doubles: the base, the
exponent, the exact power rounded to the nearest double (hi, ties to even)
and the rest, exact power - hi, in units of hi's ulp (within +-1/2). Every record's exact
power is a normal double's magnitude, so that the folder folds it. The set is
the same on every run (a fixed seed); its classes, in equal shares:
- large |y * log2 x|, to near the ends of the range, over bases of every size;
- bases next to 1 (within 2^-20), whose exponents are then huge;
- results next to the thresholds: just below the overflow, just above the
  smallest normal, and within 2^-30 of 1;
- negative bases with integer exponents, odd and even, |y * log2 x| large;
- small integer bases and exponents, many of them exact;
- random ordinary operands.
"""
import math
import multiprocessing
import random
import struct
import sys

import mpmath

# Working precision: |y * log2 x| < 2^11, so 2^-200 absolute is ample.
PRECISION = 200
SEED = 27
CLASSES = 6
FRACTION_BITS = 52
LOWEST_EXPONENT = -1022  # of a normal double
OVERFLOW_EXPONENT = 1024
BATCH = 20000
# Integer exponents up to this size are powered exactly.
INTEGER_POWER_LIMIT = 1 << 16


def random_double(rng, lowest, highest):
    """A positive double with a random significand and binary exponent."""
    return math.ldexp(1 + rng.getrandbits(52) / 2**52, rng.randint(lowest, highest))


def aimed(rng, base, target):
    """The exponent that brings base ** exponent near 2^target."""
    return target / math.log2(abs(base))


def pair(rng, kind):
    if kind == 0:
        base = random_double(rng, -1022, 1023)
        while base == 1:
            base = random_double(rng, -1022, 1023)
        return base, aimed(rng, base, rng.uniform(LOWEST_EXPONENT, OVERFLOW_EXPONENT))
    if kind == 1:
        if rng.random() < 0.5:
            offset = rng.randint(1, 1 << 20) * 2.0**-52
        else:
            offset = math.ldexp(1 + rng.getrandbits(52) / 2**52, rng.randint(-52, -20))
        base = 1 + offset if rng.random() < 0.5 else 1 - offset / 2
        return base, aimed(rng, base, rng.uniform(LOWEST_EXPONENT, OVERFLOW_EXPONENT))
    if kind == 2:
        base = random_double(rng, -60, 60)
        while base == 1:
            base = random_double(rng, -60, 60)
        where = rng.randrange(3)
        if where == 0:
            target = OVERFLOW_EXPONENT - rng.random() * 2**-rng.randint(0, 40)
        elif where == 1:
            target = LOWEST_EXPONENT + rng.random() * 2**-rng.randint(0, 40)
        else:
            target = rng.uniform(-1, 1) * 2**-rng.randint(0, 30)
        return base, aimed(rng, base, target)
    if kind == 3:
        base = -random_double(rng, -8, 8)
        exponent = float(round(aimed(rng, base, rng.uniform(LOWEST_EXPONENT, OVERFLOW_EXPONENT))))
        return base, exponent
    if kind == 4:
        base = float(rng.randint(2, 1000))
        return (1 / base if rng.random() < 0.25 else base), float(rng.randint(-100, 100))
    return random_double(rng, -30, 30), rng.uniform(-60, 60)


def exact(base, exponent):
    # An integer exponent by exact powering: a power that lies halfway
    # between two doubles must come out exactly halfway.
    if exponent == int(exponent) and abs(exponent) <= INTEGER_POWER_LIMIT:
        return mpmath.mpf(base) ** int(exponent)
    magnitude = mpmath.exp(mpmath.mpf(exponent) * mpmath.log(abs(mpmath.mpf(base))))
    if base < 0 and int(exponent) % 2 == 1:
        return -magnitude
    return magnitude


def batch(number):
    """Records of batch `number`, from its own seed."""
    mpmath.mp.prec = PRECISION
    rng = random.Random(SEED * 1000003 + number)
    lowest = mpmath.ldexp(1, LOWEST_EXPONENT)
    highest = mpmath.ldexp(1, OVERFLOW_EXPONENT) * (1 - mpmath.ldexp(1, -54))
    out = bytearray()
    made = 0
    while made < BATCH:
        try:
            base, exponent = pair(rng, made % CLASSES)
        except (OverflowError, ZeroDivisionError, ValueError):
            continue
        if not (math.isfinite(exponent) and exponent != 0 and math.isfinite(base)):
            continue
        value = exact(base, exponent)
        if not lowest <= abs(value) < highest:
            continue
        hi = mpmath.libmp.to_float(value._mpf_, rnd=mpmath.libmp.round_nearest)
        if abs(hi) < 2.0**LOWEST_EXPONENT:
            continue
        _, binary_exponent = math.frexp(hi)
        rest = (value - mpmath.mpf(hi)) * mpmath.ldexp(1, FRACTION_BITS + 1 - binary_exponent)
        rest = mpmath.libmp.to_float(rest._mpf_, rnd=mpmath.libmp.round_nearest)
        out += struct.pack("<4d", base, exponent, hi, rest)
        made += 1
    return bytes(out)


def main():
    count = int(sys.argv[1])
    batches = (count + BATCH - 1) // BATCH
    with multiprocessing.Pool(min(8, multiprocessing.cpu_count())) as pool:
        parts = pool.map(batch, range(batches))
    with open(sys.argv[2], "wb") as out:
        for part in parts:
            out.write(part)
        out.truncate(count * 32)


if __name__ == "__main__":
    main()
