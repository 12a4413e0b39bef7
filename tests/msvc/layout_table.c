/* The layout table (layout_fields.h) as this compiler lays the records out:
   "<record> size <n> align <n>" for each record, then
   "<record>.<field> offset <n> size <n>" for each of its fields, through the
   `print` the includer gives (printf or the MSVC-ABI consumer's own). */
#include "layout_fields.h"

#include <stddef.h>

/* The alignment of `type`: the offset of a member that follows a char. */
#define QOR_ALIGNOF(type)                                                                          \
    offsetof(                                                                                      \
        struct {                                                                                   \
            char c;                                                                                \
            type t;                                                                                \
        },                                                                                         \
        t)

#define QOR_RECORD(record)                                                                         \
    print(#record " size %u align %u\n", (unsigned)sizeof(record), (unsigned)QOR_ALIGNOF(record));
#define QOR_FIELD(record, field)                                                                   \
    print(#record "." #field " offset %u size %u\n", (unsigned)offsetof(record, field),            \
          (unsigned)sizeof(((record*)0)->field));

static void LayoutPrint(int (*print)(const char*, ...)) {
    QOR_LAYOUT_TABLE
}

#undef QOR_RECORD
#undef QOR_FIELD
