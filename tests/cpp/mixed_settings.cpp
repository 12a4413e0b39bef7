// A program of two units, this one built with the header's checks on and
// mixed_settings_off.cpp with them off: the header reports the mix before
// main runs, so main must not be reached.
#define QORGRAPH_HPP_CHECKS 1
#include "qorgraph.hpp"

#include <cstdio>

int qor_mixed_other_unit();
int main() {
    std::printf("main reached\n");
    return qor_mixed_other_unit();
}
