// The graph dump: one line of text per node on standard output, in index
// order, for looking at what the front end and the folders have built.
#include "graph_internal.h"
#include "checked.h"
#include "nodetype.h"

#include "fp/bits.h"
#include "fp/masked.h"

#include <array>
#include <cstdio>

// msvcrt's printf writes "1.#INF00" and its own rounding; the build asks for
// the C99 printf of the toolchain (see the top-level CMakeLists.txt).
#if defined(_WIN32) && !__USE_MINGW_ANSI_STDIO
#error "the graph dump needs mingw-w64's C99 printf"
#endif

namespace {

// The one piece after the head that a node type shows, if any.
enum class DumpPiece : uint8_t {
    NONE,
    OPERAND,  // EXPRESSION: the node index it holds
    NAME,     // a name text
    REAL,     // the double of its REAL64 record
    INTEGER,  // a signed integer
    TEXT,     // a literal text
    CONSTANT, // NIL: whether the constant flag is set
    LOOP,     // the loop record's four shown indices
    CLASS,    // CLASSPRE: the node index it holds
};

struct TypePiece {
    NODETYPE type;
    DumpPiece piece;
};

// Every type that shows more than the head; all others show the head only.
constexpr TypePiece TYPE_PIECES[] = {
    {NODE_EXPRESSION, DumpPiece::OPERAND},   {NODE_IDENTIFIER, DumpPiece::NAME},
    {NODE_FUNCTION, DumpPiece::NAME},        {NODE_METHOD, DumpPiece::NAME},
    {NODE_CLASSMETHOD, DumpPiece::NAME},     {NODE_REAL, DumpPiece::REAL},
    {NODE_INTEGER, DumpPiece::INTEGER},      {NODE_STRING, DumpPiece::TEXT},
    {NODE_NIL, DumpPiece::CONSTANT},         {NODE_FOR_ITERATION, DumpPiece::LOOP},
    {NODE_WHILE_ITERATION, DumpPiece::LOOP}, {NODE_CLASSPRE, DumpPiece::CLASS},
};

using PieceTable = std::array<DumpPiece, NODETYPE_COUNT>;

constexpr PieceTable PieceTableOf() {
    PieceTable table{};
    for (const TypePiece& entry : TYPE_PIECES)
        table[entry.type] = entry.piece;
    return table;
}

constexpr PieceTable PIECE_OF_TYPE = PieceTableOf();

// The value word a piece reads: a piece shows only what the node-type table
// says the type's value word holds, so no pointer is followed that is not one.
constexpr bool PieceReads(DumpPiece piece, ValueWord value) {
    switch (piece) {
    case DumpPiece::NONE:
        return true;
    case DumpPiece::OPERAND:
    case DumpPiece::CLASS:
        return value == ValueWord::NODE_INDEX;
    case DumpPiece::NAME:
    case DumpPiece::TEXT:
        return value == ValueWord::TEXT;
    case DumpPiece::REAL:
        return value == ValueWord::REAL;
    case DumpPiece::INTEGER:
        return value == ValueWord::NUMBER;
    case DumpPiece::CONSTANT:
        return value == ValueWord::NONE;
    case DumpPiece::LOOP:
        return value == ValueWord::LOOP;
    }
    return false;
}

constexpr bool PiecesFitValueWords() {
    for (const TypePiece& entry : TYPE_PIECES) {
        if (!PieceReads(entry.piece, NodeValueWord(entry.type)))
            return false;
    }
    return true;
}
static_assert(PiecesFitValueWords(), "every piece reads the value word its type has");

// A code outside the enumeration shows the head only.
DumpPiece DumpPieceOf(uint8_t type) {
    return type < NODETYPE_COUNT ? PIECE_OF_TYPE[type] : DumpPiece::NONE;
}

// What a null text pointer prints as: the C libraries' own rendering, given
// explicitly because "%s" with a null pointer is undefined.
const char* const NULL_TEXT = "(null)";

const char* DumpText(intptr_t value) {
    const auto* text = reinterpret_cast<const char*>(value);
    return text != nullptr ? text : NULL_TEXT;
}

// How glibc's "%f" writes a double that is not finite: the sign bit shows on
// a NaN too. Printed from the bits, because the C libraries disagree there
// (mingw-w64 drops a NaN's sign) and so that no NaN passes the unit.
const char* DumpNonFiniteText(uint64_t bits) {
    const bool negative = (bits & FP_SIGN_BIT) != 0;
    if (FpIsNaN(bits))
        return negative ? "-nan" : "nan";
    return negative ? "-inf" : "inf";
}

// The double of a REAL64 record: any bit pattern is valid data, and printing
// moves it through the floating-point unit, so that runs masked (a subnormal
// would trap where the caller's traps are unmasked). The bits are taken
// without a floating-point load. Rounding is to nearest whatever the caller
// chose, so the decimals are the same on every target.
void DumpReal(const REAL64* real) {
    if (real == nullptr) {
        std::printf(" v: %s", NULL_TEXT);
        return;
    }
    const uint64_t bits = FpBitsAt(real);
    if (!FpIsFinite(bits)) {
        std::printf(" v: %s", DumpNonFiniteText(bits));
        return;
    }
    const FpCallerState saved = FpMaskedNearestBegin();
    std::printf(" v: %f", FpFromBits(bits));
    FpMaskedEnd(saved);
}

// The formats take long and int arguments: on 64-bit targets the fields are
// narrowed or widened to exactly those types before they are passed.
long DumpLong(intptr_t word) {
    return static_cast<long>(word);
}

void DumpHead(const _snode& node, uint32_t index) {
    std::printf("Line: %4d #%3d: type:%15s\tnext:%3ld left:%3ld right:%3ld",
                static_cast<int>(node.line), static_cast<int>(index),
                NodeTypeDisplayName(node.type), DumpLong(node.next), DumpLong(node.left),
                DumpLong(node.right));
}

// The piece after the head. A node made with the generic Snode carries a null
// pointer where its type expects a text or record: that prints as "(null)"
// (or, for a loop record, prints nothing) instead of being followed.
void DumpValue(const _snode& node) {
    switch (DumpPieceOf(node.type)) {
    case DumpPiece::NONE:
        return;
    case DumpPiece::OPERAND:
        std::printf(" op: %3ld", DumpLong(node.value));
        return;
    case DumpPiece::NAME:
        std::printf(" name: %s", DumpText(node.value));
        return;
    case DumpPiece::REAL:
        DumpReal(reinterpret_cast<const REAL64*>(node.value));
        return;
    case DumpPiece::INTEGER:
        std::printf(" v: %d", static_cast<int>(node.value));
        return;
    case DumpPiece::TEXT:
        std::printf(" v: %s", DumpText(node.value));
        return;
    case DumpPiece::CONSTANT:
        std::printf("%s", (node.flags & SNODE_CONSTANT) != 0 ? " CONST" : " impl.");
        return;
    case DumpPiece::LOOP: {
        const auto* loop = reinterpret_cast<const _siter*>(node.value);
        if (loop != nullptr)
            std::printf("\tinit:%3ld test:%3ld step:%3ld body:%3ld", DumpLong(loop->init),
                        DumpLong(loop->test), DumpLong(loop->step), DumpLong(loop->body));
        return;
    }
    case DumpPiece::CLASS:
        std::printf(" class:%3ld", DumpLong(node.value));
        return;
    }
}

} // namespace

// Writes the start mark, then every node in use (node 0 included) on a line
// of its own. Reads the graph only. What it wrote has left the C runtime's
// buffer when it returns: a host on another C runtime (an MSVC program)
// writes through a buffer of its own, and its later output must not pass the
// dump in a file or a pipe.
extern "C" QOR_API void QOR_CALL SgraphPrint(_sgraph* graph) {
    SgraphCheck(__func__, graph);
    std::printf("Start: %3ld\n", DumpLong(graph->start));
    for (uint32_t i = 0; i < graph->count; ++i) {
        const _snode& node = SnodeAt(graph, i);
        DumpHead(node, i);
        DumpValue(node);
        std::printf("\n");
    }
    std::fflush(stdout);
}
