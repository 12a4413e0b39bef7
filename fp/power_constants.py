#!/usr/bin/env python3
"""Prints the constants of the folder's power (fp/power.cpp) as C++ hex
literals of the x87's extended format: each irrational constant as a pair,
its nearest extended value and the nearest extended value of the rest, and
the series coefficients to the nearest. Run it with python3-mpmath and paste
its output over the table in fp/power.cpp when a constant changes."""
import mpmath

mpmath.mp.prec = 256
EXTENDED = 64  # significand bits of the x87's extended format
STEPS = 64     # the log table's grid: 1 + k/STEPS
LOWEST, HIGHEST = -19, 27  # k for significands in [sqrt(1/2), sqrt(2)]


def nearest(value):
    """The extended value nearest to value, as an mpf."""
    return mpmath.mpf(mpmath.libmp.mpf_pos(value._mpf_, EXTENDED, 'n'))


def literal(value):
    if value == 0:
        return "0.0L"
    sign = "-" if value < 0 else ""
    man, exp = mpmath.frexp(abs(value))  # value = man * 2^exp, man in [0.5, 1)
    bits = int(man * 2**EXTENDED)        # exact: 64 significant bits
    exp -= 1                             # man * 2 in [1, 2)
    lead = bits >> (EXTENDED - 1)
    rest = bits & ((1 << (EXTENDED - 1)) - 1)
    return f"{sign}0x{lead}.{rest << 1:016x}p{exp:+d}L"


def pair(value):
    hi = nearest(value)
    return literal(hi), literal(nearest(value - hi))


def main():
    print("// 2 / ln 2 and ln 2, each as the pair of its nearest extended value and the rest")
    print("constexpr Extended TWO_OVER_LN2 = {%s, %s};" % pair(2 / mpmath.log(2)))
    print("constexpr Extended LN2 = {%s, %s};" % pair(mpmath.log(2)))
    print("// 1/3, 1/5, 1/7, 1/9: the atanh series")
    for n in (3, 5, 7, 9):
        print("    %s," % literal(nearest(mpmath.mpf(1) / n)))
    print("// 1/2!, ..., 1/16!: the exponential series")
    for n in range(2, 17):
        print("    %s," % literal(nearest(1 / mpmath.factorial(n))))
    print("// log2(1 + k/64) for k = %d..%d" % (LOWEST, HIGHEST))
    for k in range(LOWEST, HIGHEST + 1):
        print("    {%s, %s}, // k = %d" % (pair(mpmath.log(1 + mpmath.mpf(k) / STEPS, 2)) + (k,)))


main()
