// The records shared in memory with the front end have a fixed layout: these
// assertions pin every offset and size on every target.
#include <qorgraph/graph.h>
#include <qorgraph/symtab.h>

#include <cstddef>

#define QOR_AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #field)

static_assert(sizeof(REAL64) == 12, "REAL64 is its 12-byte image");
QOR_AT(REAL64, value, 0);
QOR_AT(REAL64, digits, 8);
QOR_AT(REAL64, decimals, 10);

static_assert(sizeof(_siter) == 20, "loop record");
QOR_AT(_siter, extra, 0);
QOR_AT(_siter, init, 4);
QOR_AT(_siter, test, 8);
QOR_AT(_siter, step, 12);
QOR_AT(_siter, body, 16);

static_assert(sizeof(_sitem) == 8, "symbol-table item");
QOR_AT(_sitem, node, 0);
QOR_AT(_sitem, flags, 4);

// Where pointers are wider than 32 bits, the value word grows to pointer width
// and every later field moves by the difference.
constexpr size_t VALUE_WORD_WIDENING = sizeof(void*) - 4;
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "32- or 64-bit pointers");

static_assert(sizeof(_snode) == 36 + VALUE_WORD_WIDENING,
              "node record: 36 bytes, 40 with 64-bit pointers");
QOR_AT(_snode, value, 0);
QOR_AT(_snode, spare, 4 + VALUE_WORD_WIDENING);
QOR_AT(_snode, next, 8 + VALUE_WORD_WIDENING);
QOR_AT(_snode, left, 12 + VALUE_WORD_WIDENING);
QOR_AT(_snode, right, 16 + VALUE_WORD_WIDENING);
QOR_AT(_snode, flags, 20 + VALUE_WORD_WIDENING);
QOR_AT(_snode, line, 24 + VALUE_WORD_WIDENING);
QOR_AT(_snode, type, 26 + VALUE_WORD_WIDENING);
QOR_AT(_snode, ext8, 27 + VALUE_WORD_WIDENING);
QOR_AT(_snode, ext16a, 28 + VALUE_WORD_WIDENING);
QOR_AT(_snode, ext16b, 30 + VALUE_WORD_WIDENING);
QOR_AT(_snode, origin, 32 + VALUE_WORD_WIDENING);
static_assert(sizeof(_snode::value) == sizeof(void*), "the value word holds a pointer");

constexpr size_t POINTER_BYTES = sizeof(void*);
QOR_AT(_sgraph, nodes, 0);
QOR_AT(_sgraph, start, POINTER_BYTES);
QOR_AT(_sgraph, maxindex, POINTER_BYTES + 4);
QOR_AT(_sgraph, count, POINTER_BYTES + 8);
QOR_AT(_sgraph, capacity, POINTER_BYTES + 12);
QOR_AT(_sgraph, pragmas, POINTER_BYTES + 16);
static_assert(sizeof(_sgraph) == 2 * POINTER_BYTES + 16, "graph record");

QOR_AT(_stable, items, 0);
QOR_AT(_stable, graph, POINTER_BYTES);
QOR_AT(_stable, start, 2 * POINTER_BYTES);
QOR_AT(_stable, maxindex, 2 * POINTER_BYTES + 4);
QOR_AT(_stable, count, 2 * POINTER_BYTES + 8);
QOR_AT(_stable, capacity, 2 * POINTER_BYTES + 12);
static_assert(sizeof(_stable) == 2 * POINTER_BYTES + 16, "table record");
