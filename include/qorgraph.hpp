/*
 * qorgraph.hpp: the C++ interface of qorgraph (C++17, header-only).
 *
 * Built over the 62 exports of qorgraph.h and nothing else; every call is an
 * inline forward to one of them. It is the one public header that is not
 * plain C and the one place with classes of the library's own.
 *
 * Owners and the order they must keep:
 * - PoolScope and KeyedPoolScope create the two process-wide pools and delete
 *   them at the end of the scope, but only when their own Init created them
 *   (answered 1): a scope inside another, or inside a C front end that made
 *   the pool, leaves the pool alone. Make the PoolScope before the graphs that
 *   fold; a checked build reports a fold before the pool exists (made by
 *   neither a PoolScope nor the C interface) and a pool that a PoolScope
 *   deletes while a graph is alive.
 * - Graph owns an _sgraph (Sgraph to SgraphDelete); move-only.
 * - SymbolTable owns an _stable over one Graph; move-only. A table does not
 *   keep its graph alive: the graph resets its tables (StableReset) before it
 *   resets itself, and deletes them (StableDelete) before it deletes itself,
 *   so the C order "table first" always holds. A table whose graph is gone is
 *   empty (false); a call on it does nothing, and a checked build reports it.
 *
 * Nodes: a Node is a handle of a graph record and an index, never a node's
 * address. Every field is read and written through the graph's current node
 * array, so a handle stays good across any call that grows the array. A reset
 * makes the indices new: the graph counts its resets (generation()), and with
 * the checks each handle carries the stamp its graph had when it was made (a
 * number taken anew at each graph's creation and reset), so a handle of an
 * older one is reported; a graph's first stamp tells a handle of a deleted
 * graph (whose record a new graph took) from one made before a reset. Build
 * every unit of a program with the same QORGRAPH_HPP_CHECKS (a handle carries
 * no stamp without them): a program whose units mix the two settings is
 * reported when it starts. Without the checks nothing is reported: a handle
 * made before a reset reads and writes whatever record its index names in the
 * next unit (a node of that unit, or a free record of type UNDEFINED and value
 * 0 whose other fields are the last unit's, cleared when it is handed out
 * again); a handle of a deleted graph reads released memory, which is
 * undefined behaviour. The typed readers (text, integer, truth, real, op,
 * expression, loop) are checked against the node's type with the checks;
 * without them they read the value word as it is (integer() of a REAL answers
 * the pointer's bits). Handles compare, order and hash by graph and index, so
 * they serve as keys; a const Graph hands out ConstNodes, which only read.
 *
 * Texts and REAL64 records: a node keeps the pointer it is given and never
 * copies the bytes. Each constructor that takes one has two forms:
 * - std::string_view / const REAL64&: the graph keeps a copy, alive until its
 *   next reset or its deletion; a clone into another graph shares it, and the
 *   copies then live until that graph's reset or deletion too, whatever
 *   becomes of the source (each graph holds the stores of the graphs it
 *   cloned from);
 * - caller_keeps(...): the caller's bytes, which must live as long as the
 *   graph's nodes use them. The STRING and MACROSTRING constructors convert
 *   their text in place (options 37 and 38), so they take only a writable,
 *   zero-terminated buffer (caller_keeps(char*) or caller_keeps(std::string&)).
 *
 * Refusals: nothing throws. A link the library refuses answers an empty
 * handle (index 0, false). Every call is noexcept: should the header's own
 * bookkeeping (a graph's core, its copies, its list of tables) find no
 * memory, the program terminates, as the host's allocator aborts. Making,
 * deleting and cloning a Graph read and write process-wide state (the live
 * graphs and their stores), as the pools do: one thread at a time. The checks
 * of this header are on when QOR_CHECKED is defined or NDEBUG is not (or as
 * QORGRAPH_HPP_CHECKS says); a failed check prints "qorgraph.hpp: <call>:
 * <what is wrong>" to standard error and aborts.
 * The library's own checked-build messages reach the program unchanged.
 *
 * The parts, under qorgraph/cpp/, by concern (include this header, not them):
 * checks.hpp (the checks and their setting), codes.hpp (node types, operator
 * codes), kept.hpp (caller-kept texts and records), core.hpp (what a graph
 * shares with its tables and handles, the copies it owns), node.hpp (handles
 * and ranges), pool.hpp (the two pools), graph.hpp (Graph), symtab.hpp
 * (SymbolTable).
 */
#ifndef QORGRAPH_HPP
#define QORGRAPH_HPP

#include "qorgraph.h"

#include "qorgraph/cpp/checks.hpp"
#include "qorgraph/cpp/codes.hpp"
#include "qorgraph/cpp/kept.hpp"
#include "qorgraph/cpp/core.hpp"
#include "qorgraph/cpp/node.hpp"
#include "qorgraph/cpp/pool.hpp"
#include "qorgraph/cpp/graph.hpp"
#include "qorgraph/cpp/symtab.hpp"

#endif // QORGRAPH_HPP
