// The library's floor under qorfold: the graph of the benchmark's program
// (qorfold_program.h) built with the very calls qorfold makes for it, in the
// same order, from the generator's numbers instead of from text. No lexer,
// no parser: what this program costs is what the library costs qorfold, so
// qorfold's own share is the difference (qorfold_bench).
//
//   qorfold_floor [--dump] STATEMENTS
//
// It keeps the names' bytes itself, as qorfold's graph keeps their copies,
// and prints how many bytes those are, so that the benchmark counts them on
// qorfold's side, and the bytes of the node array. The literals' REAL64 records go to the interning
// pool, as qorfold's do. --dump prints the graph and the symbol table, to check that the graph is
// qorfold's (`qorfold --dump` of the same program).
#include "qorfold_program.h"

#include <qorcfe.h>
#include <qorgraph.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// qorfold's first sizes of the graph and the table (examples/qorfold/main.cpp).
constexpr unsigned int GRAPH_CAPACITY = 64; // node records
constexpr unsigned int TABLE_SIZE = 16;     // item slots

// The code of the assignment's OPERATOR node, which the library never folds.
constexpr int ASSIGN_CODE = '=';

// The names' bytes, in blocks that never move (a node keeps the pointer).
constexpr size_t NAME_BLOCK = 65536; // bytes
// Room for "x", the digits of a long and the terminator.
constexpr size_t NAME_ROOM = 24; // bytes

struct Names {
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = NAME_BLOCK;
    size_t kept = 0; // bytes of names handed to nodes
};

const char* NamesKeep(Names& names, const char* text, size_t length) {
    if (names.used + length + 1 > NAME_BLOCK) {
        names.blocks.push_back(std::make_unique<char[]>(NAME_BLOCK));
        names.used = 0;
    }
    char* copy = names.blocks.back().get() + names.used;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    names.used += length + 1;
    names.kept += length + 1;
    return copy;
}

// The statement's target: "x" and its number.
const char* NamesTarget(Names& names, long index) {
    char text[NAME_ROOM] = "x";
    const std::to_chars_result made = std::to_chars(text + 1, text + sizeof text, index);
    return NamesKeep(names, text, static_cast<size_t>(made.ptr - text));
}

// The integer digits a literal is written with.
int16_t WrittenDigits(int value) {
    int16_t digits = 1;
    for (int rest = value / 10; rest != 0; rest /= 10)
        ++digits;
    return digits;
}

// The literal `whole.fraction` as qorfold reads it: its value, the integer
// digits and decimals as written, its record in the pool.
REAL64* PooledReal(int whole, double fraction, int16_t decimals) {
    const REAL64 real{whole + fraction, WrittenDigits(whole), decimals};
    return reinterpret_cast<REAL64*>(
        MPAlloc(reinterpret_cast<const char*>(&real), static_cast<unsigned long>(sizeof real)));
}

struct Builder {
    qorgraph::Graph& graph;
    qorgraph::SymbolTable& table;
    Names& names;
};

qorgraph::Node Integer(Builder& b, int value, int line) {
    return b.graph.integer(value, line).constant();
}

qorgraph::Node Real(Builder& b, REAL64* record, int line) {
    return b.graph.real(qorgraph::caller_keeps(record), line).constant();
}

qorgraph::Node Name(Builder& b, const char* name, int line) {
    const qorgraph::Node node = b.graph.identifier(qorgraph::caller_keeps(name), line);
    b.table.add(node, 0);
    return node;
}

// x := (a + b) * c - d * 2 + y * (a.5 * b.25 + c.0 / d.0), in the order a
// front end that applies each operator as soon as the next binds no tighter
// makes the calls.
qorgraph::Node Statement(Builder& b, long index, const ProgramNumbers& n) {
    using qorgraph::Op;
    const int line = static_cast<int>(index + 1);
    const qorgraph::Node target = Name(b, NamesTarget(b.names, index), line);
    qorgraph::Node sum = Integer(b, n.a, line);
    sum = b.graph.binary(Op::Add, sum, Integer(b, n.b, line));
    const qorgraph::Node product = b.graph.binary(Op::Multiply, sum, Integer(b, n.c, line));
    qorgraph::Node twice = Integer(b, n.d, line);
    twice = b.graph.binary(Op::Multiply, twice, Integer(b, 2, line));
    const qorgraph::Node difference = b.graph.binary(Op::Subtract, product, twice);
    const qorgraph::Node y = Name(b, NamesKeep(b.names, "y", 1), line);
    qorgraph::Node real = Real(b, PooledReal(n.a, 0.5, 1), line);
    real = b.graph.binary(Op::Multiply, real, Real(b, PooledReal(n.b, 0.25, 2), line));
    qorgraph::Node quotient = Real(b, PooledReal(n.c, 0.0, 1), line);
    quotient = b.graph.binary(Op::Divide, quotient, Real(b, PooledReal(n.d, 0.0, 1), line));
    real = b.graph.binary(Op::Add, real, quotient);
    const qorgraph::Node scaled = b.graph.binary(Op::Multiply, y, real);
    const qorgraph::Node value = b.graph.binary(Op::Add, difference, scaled);
    const qorgraph::Node node = b.graph.operator_node(qorgraph::op_code(ASSIGN_CODE), line);
    node.set_left_right(target, value);
    return node;
}

} // namespace

int main(int argc, char** argv) {
    const bool dump = argc > 1 && std::strcmp(argv[1], "--dump") == 0;
    const int first = dump ? 2 : 1;
    char* end = nullptr;
    const long statements = argc > first ? std::strtol(argv[first], &end, 10) : -1;
    if (argc != first + 1 || *end != '\0' || statements < 1) {
        std::fprintf(stderr, "usage: qorfold_floor [--dump] STATEMENTS\n");
        return 2;
    }
    QorcfeSetOption(QOR_OPTION_OEM_TO_ANSI, 0);
    QorcfeSetOption(QOR_OPTION_ANSI_TO_OEM, 0);
    const qorgraph::PoolScope pool;
    qorgraph::Graph graph(GRAPH_CAPACITY);
    qorgraph::SymbolTable table(graph, TABLE_SIZE);
    Names names;
    Builder builder{graph, table, names};
    ProgramSequence sequence;
    qorgraph::Node last;
    for (long i = 0; i < statements; ++i) {
        const qorgraph::Node statement = Statement(builder, i, ProgramNext(sequence));
        if (last)
            last.set_next(statement);
        last = statement;
    }
    if (dump) {
        graph.print();
        table.print();
        return 0;
    }
    // The blocks' bytes, all of them written: what the names hold in memory.
    std::printf("names-bytes %zu (%zu bytes of names)\n", names.blocks.size() * NAME_BLOCK,
                names.kept);
    // The array's room, which its growth has touched but for the last step.
    std::printf("node-array-bytes %zu (%u nodes of %zu bytes, room for %u)\n",
                size_t{graph.capacity()} * sizeof(_snode), graph.count(), sizeof(_snode),
                graph.capacity());
    return 0;
}
