/* The layout table as the library's own compiler lays the records out: the
   baseline the MSVC-ABI consumer is compared with (tests/msvc/run.sh). */
#include <qorgraph.h>

#include <stdio.h>

#include "layout_table.c"

int main(void) {
    LayoutPrint(printf);
    return 0;
}
