#!/usr/bin/env python3
"""Prints the hardest pairs of a reference file of power_reference.py as the
C++ table of tests/fp/power_test.cpp: the pairs whose exact power lies
nearest the middle of two doubles without lying on it, each checked again
with mpmath at 1,000 bits, with the correctly rounded double's bits.

Usage: power_hardest.py FILE COUNT [POWERS]
With POWERS (power_accuracy's bits of an older power), the pairs where those
bits are not the nearest double are added too.
"""
import heapq
import struct
import sys

import mpmath

RECORD = struct.Struct("<4d")
CHUNK = 100000


def records(path):
    with open(path, "rb") as f:
        while True:
            data = f.read(RECORD.size * CHUNK)
            if not data:
                return
            yield from RECORD.iter_unpack(data)


def exact(base, exponent):
    if exponent == int(exponent) and abs(exponent) <= 1 << 16:
        return mpmath.mpf(base) ** int(exponent)
    magnitude = mpmath.exp(mpmath.mpf(exponent) * mpmath.log(abs(mpmath.mpf(base))))
    return -magnitude if base < 0 and int(exponent) % 2 == 1 else magnitude


def nearest_bits(value):
    hi = mpmath.libmp.to_float(value._mpf_, rnd=mpmath.libmp.round_nearest)
    return struct.unpack("<Q", struct.pack("<d", hi))[0]


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    hardest = []
    for index, (base, exponent, hi, rest) in enumerate(records(path)):
        distance = abs(0.5 - abs(rest))
        if distance == 0:
            continue  # exactly halfway: an exact power, tested by its own cases
        item = (-distance, index, base, exponent)
        if len(hardest) < count:
            heapq.heappush(hardest, item)
        elif item > hardest[0]:
            heapq.heapreplace(hardest, item)
    chosen = {index: (base, exponent) for _, index, base, exponent in hardest}
    if len(sys.argv) > 3:
        with open(sys.argv[3], "rb") as powers:
            for index, (base, exponent, hi, rest) in enumerate(records(path)):
                bits = struct.unpack("<d", powers.read(8))[0]
                if bits != hi:
                    chosen[index] = (base, exponent)
    mpmath.mp.prec = 1000
    for index in sorted(chosen):
        base, exponent = chosen[index]
        value = exact(base, exponent)
        print("    {%s, %s, 0x%016X}," % (base.hex(), exponent.hex(), nearest_bits(value)))


if __name__ == "__main__":
    main()
