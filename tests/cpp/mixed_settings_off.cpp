// The unit of mixed_settings.cpp's program built with the header's checks off.
#define QORGRAPH_HPP_CHECKS 0
#include "qorgraph.hpp"

int qor_mixed_other_unit();
int qor_mixed_other_unit() {
    return qorgraph::Graph().count() == 1 ? 0 : 1;
}
