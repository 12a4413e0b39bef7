/* Every record the library shares in memory with its host, field by field:
   QOR_RECORD(record) once for each, then QOR_FIELD(record, field) for each of
   its fields in order. layout_table.c prints the table as the compiler that
   includes it lays the records out; the Windows build prints it with the
   library's own compiler, the MSVC-ABI consumer with its own, and the two
   must agree to the byte. */
#define QOR_LAYOUT_TABLE                                                                           \
    QOR_RECORD(_snode)                                                                             \
    QOR_FIELD(_snode, value)                                                                       \
    QOR_FIELD(_snode, spare)                                                                       \
    QOR_FIELD(_snode, next)                                                                        \
    QOR_FIELD(_snode, left)                                                                        \
    QOR_FIELD(_snode, right)                                                                       \
    QOR_FIELD(_snode, flags)                                                                       \
    QOR_FIELD(_snode, line)                                                                        \
    QOR_FIELD(_snode, type)                                                                        \
    QOR_FIELD(_snode, ext8)                                                                        \
    QOR_FIELD(_snode, ext16a)                                                                      \
    QOR_FIELD(_snode, ext16b)                                                                      \
    QOR_FIELD(_snode, origin)                                                                      \
    QOR_RECORD(REAL64)                                                                             \
    QOR_FIELD(REAL64, value)                                                                       \
    QOR_FIELD(REAL64, digits)                                                                      \
    QOR_FIELD(REAL64, decimals)                                                                    \
    QOR_RECORD(_sgraph)                                                                            \
    QOR_FIELD(_sgraph, nodes)                                                                      \
    QOR_FIELD(_sgraph, start)                                                                      \
    QOR_FIELD(_sgraph, maxindex)                                                                   \
    QOR_FIELD(_sgraph, count)                                                                      \
    QOR_FIELD(_sgraph, capacity)                                                                   \
    QOR_FIELD(_sgraph, pragmas)                                                                    \
    QOR_RECORD(_stable)                                                                            \
    QOR_FIELD(_stable, items)                                                                      \
    QOR_FIELD(_stable, graph)                                                                      \
    QOR_FIELD(_stable, start)                                                                      \
    QOR_FIELD(_stable, maxindex)                                                                   \
    QOR_FIELD(_stable, count)                                                                      \
    QOR_FIELD(_stable, capacity)                                                                   \
    QOR_RECORD(_sitem)                                                                             \
    QOR_FIELD(_sitem, node)                                                                        \
    QOR_FIELD(_sitem, flags)                                                                       \
    QOR_RECORD(_siter)                                                                             \
    QOR_FIELD(_siter, extra)                                                                       \
    QOR_FIELD(_siter, init)                                                                        \
    QOR_FIELD(_siter, test)                                                                        \
    QOR_FIELD(_siter, step)                                                                        \
    QOR_FIELD(_siter, body)
