// Round trips through qorfold's printer: random programs are read, printed,
// read back (each printed line as a print statement) and printed again, folded and without folding.
// The second text must equal the first, and the printed program must build the same trees under its
// print statements as the original: the same node types, integers, texts, operators and shape, and
// reals of the same bits and decimals (the integer-digit count is the one the printed text is
// written with).
//
//   qorfold_roundtrip [PROGRAMS [SEED]]
//
// Prints the first program that fails, with both texts, and exits 1.
#include "qorfold/parse_state.h"
#include "qorfold/output.h"
#include "qorfold/parser.h"
#include "qorfold/syntax.h"

#include <qorerr.hpp>
#include <qorgraph.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The default run: a few seconds under wine.
constexpr unsigned long DEFAULT_PROGRAMS = 1500;
constexpr unsigned long DEFAULT_SEED = 27;

// The shape of a random program.
constexpr unsigned MAX_DEPTH = 5;       // operators above a leaf
constexpr unsigned MAX_STATEMENTS = 4;  // print statements
constexpr unsigned MAX_EXPRESSIONS = 3; // expressions in one print
constexpr unsigned MAX_RANDOM_DECIMALS = 6;
constexpr unsigned MAX_WRITTEN_COUNT = 20; // a decimal count after a colon

// First sizes of a graph and its table, as qorfold's.
constexpr unsigned int GRAPH_CAPACITY = 64; // node records
constexpr unsigned int TABLE_SIZE = 16;     // item slots

// Leaves: the literals at the edges of the INTEGER range and of the printer's
// forms, texts that need escapes, names and calls. CHR of a constant is left
// out: the library folds it without the constant flag, so its printed
// string literal folds further when read back.
const char* const LEAVES[] = {"0",
                              "1",
                              "7",
                              "12",
                              "2147483647",
                              "2147483648",
                              "4294967294",
                              "99999999999999999999",
                              "02147483648",
                              "0.5",
                              "2.50",
                              "0.1",
                              "1.25",
                              "3.000",
                              "0.3333333333333333:2",
                              "12:0",
                              "2147483648:0",
                              "1.5:4",
                              "0.00001",
                              "1000000.0",
                              "\"ab\"",
                              "\"\"",
                              "\"a\\\"b\\\\\"",
                              "\"\\x41\\x7F\\x01\"",
                              "true",
                              "false",
                              "nil",
                              "x",
                              "Total",
                              "f()",
                              "chr(x)",
                              "asc(\"A\")"};

const char* const BINARY[] = {
    "or", "and", "=", "==", "!=", "<", ">", "<=", ">=", "$", "+", "-", "*", "/", "%", "**"};

const char* const PREFIX[] = {"-", "- ", "+"};

struct Rng {
    std::mt19937 engine;
    unsigned Below(unsigned n) { return static_cast<unsigned>(engine() % n); }
};

template <size_t N>
const char* Pick(Rng& rng, const char* const (&table)[N]) {
    return table[rng.Below(N)];
}

// A real literal of random digits and decimals, now and then with a
// decimal count of its own.
std::string RandomReal(Rng& rng) {
    std::string text = std::to_string(rng.Below(100000));
    const unsigned decimals = rng.Below(MAX_RANDOM_DECIMALS) + 1;
    text += '.';
    for (unsigned i = 0; i < decimals; ++i)
        text += static_cast<char>('0' + rng.Below(10));
    if (rng.Below(4) == 0)
        text += ":" + std::to_string(rng.Below(MAX_WRITTEN_COUNT + 1));
    return text;
}

// A random expression of at most `depth` operators. Operands go in
// parentheses now and then, and where the grammar needs them (`not` binds
// looser than the operators around it).
std::string RandomExpression(Rng& rng, unsigned depth) {
    if (depth == 0 || rng.Below(4) == 0)
        return rng.Below(5) == 0 ? RandomReal(rng) : Pick(rng, LEAVES);
    const unsigned kind = rng.Below(10);
    if (kind < 6) {
        const std::string text = RandomExpression(rng, depth - 1) + " " + Pick(rng, BINARY) + " " +
                                 RandomExpression(rng, depth - 1);
        return rng.Below(2) == 0 ? "(" + text + ")" : text;
    }
    if (kind < 8)
        return Pick(rng, PREFIX) + RandomExpression(rng, depth - 1);
    if (kind < 9)
        return "(not " + RandomExpression(rng, depth - 1) + ")";
    return "f(" + RandomExpression(rng, depth - 1) + ", " + RandomExpression(rng, depth - 1) + ")";
}

std::string RandomProgram(Rng& rng) {
    std::string program;
    const unsigned statements = rng.Below(MAX_STATEMENTS) + 1;
    for (unsigned s = 0; s < statements; ++s) {
        program += "print ";
        const unsigned expressions = rng.Below(MAX_EXPRESSIONS) + 1;
        for (unsigned e = 0; e < expressions; ++e)
            program += (e > 0 ? ", " : "") + RandomExpression(rng, MAX_DEPTH);
        program += rng.Below(2) == 0 ? "\n" : "; ";
    }
    return program;
}

// The printed lines as a program again: each line is one print statement's
// expressions.
std::string AsProgram(const std::string& printed) {
    std::string program;
    size_t begin = 0;
    while (begin < printed.size()) {
        const size_t end = printed.find('\n', begin);
        program += "print " + printed.substr(begin, end - begin) + "\n";
        begin = end == std::string::npos ? printed.size() : end + 1;
    }
    return program;
}

// One program built and printed; the front end keeps its graph alive.
struct Built {
    FrontEnd fe;
    std::string text;  // the printed statements
    std::string error; // the source error, if the program was refused
};

void Build(Built& built, const std::string& source, bool fold) {
    built.fe.fold = fold;
    built.fe.graph = qorgraph::Graph(GRAPH_CAPACITY);
    built.fe.table = qorgraph::SymbolTable(built.fe.graph, TABLE_SIZE);
    try {
        ParseProgram(built.fe, source);
    } catch (const SourceError& error) {
        built.error = "line " + std::to_string(error.line) + ": " + error.message;
        return;
    }
    Sink out{nullptr, "the printed program", false, 0};
    out.collected = &built.text;
    PrintStatements(out, built.fe.graph, built.fe.program.index());
}

const char* TypeName(const _snode& node) {
    return qorgraph::type_name(static_cast<qorgraph::NodeType>(node.type));
}

// A negative INTEGER has no literal but -2147483648: it prints as "-6",
// which reads back as the minus of 6, the REAL -6 with no decimals (as
// qorfold's page says). That one difference is allowed, from the original
// to the printed program only.
bool IsUnspellableInteger(const _snode& node) {
    return node.type == NODE_INTEGER && static_cast<int32_t>(node.value) < 0 &&
           static_cast<int32_t>(node.value) != INT32_MIN;
}

// Whether the two nodes hold the same value; their links are compared by
// the walk. Answers why not in `why`.
bool SameValue(const _snode& a, const _snode& b, std::string& why) {
    if (IsUnspellableInteger(a) && b.type == NODE_REAL) {
        const REAL64& rb = *reinterpret_cast<const REAL64*>(b.value);
        if (rb.value == static_cast<int32_t>(a.value) && rb.decimals == 0)
            return true;
    }
    if (a.type != b.type) {
        why = std::string("node types ") + TypeName(a) + " and " + TypeName(b);
        return false;
    }
    if (a.type == NODE_REAL) {
        const REAL64& ra = *reinterpret_cast<const REAL64*>(a.value);
        const REAL64& rb = *reinterpret_cast<const REAL64*>(b.value);
        if (std::memcmp(&ra.value, &rb.value, sizeof ra.value) == 0 && ra.decimals == rb.decimals)
            return true;
        char text[96];
        std::snprintf(text, sizeof text, "reals %a (%d decimals) and %a (%d decimals)", ra.value,
                      ra.decimals, rb.value, rb.decimals);
        why = text;
        return false;
    }
    if (a.type == NODE_STRING || a.type == NODE_IDENTIFIER) {
        if (std::strcmp(reinterpret_cast<const char*>(a.value),
                        reinterpret_cast<const char*>(b.value)) == 0)
            return true;
        why = "texts differ";
        return false;
    }
    if (a.type == NODE_INTEGER || a.type == NODE_BOOLEAN || a.type == NODE_OPERATOR) {
        if (static_cast<int32_t>(a.value) == static_cast<int32_t>(b.value))
            return true;
        why = "values " + std::to_string(static_cast<int32_t>(a.value)) + " and " +
              std::to_string(static_cast<int32_t>(b.value));
        return false;
    }
    if (a.type == NODE_NIL || a.type == NODE_FUNCALL || a.type == NODE_EXPRESSION)
        return true;
    why = std::string("unexpected node type ") + TypeName(a);
    return false;
}

// Whether the statements of the two graphs build the same trees: walked
// side by side with a stack of node pairs, along left, right and next, and
// from an EXPRESSION to its first expression.
bool SameTrees(const qorgraph::Graph& ga, unsigned long a, const qorgraph::Graph& gb,
               unsigned long b, std::string& why) {
    std::vector<std::pair<unsigned long, unsigned long>> pairs{{a, b}};
    while (!pairs.empty()) {
        const auto [ia, ib] = pairs.back();
        pairs.pop_back();
        if ((ia == 0) != (ib == 0)) {
            why = "a node against none";
            return false;
        }
        if (ia == 0)
            continue;
        const _snode na = NodeAt(ga, ia);
        const _snode nb = NodeAt(gb, ib);
        if (!SameValue(na, nb, why))
            return false;
        pairs.emplace_back(na.next, nb.next);
        pairs.emplace_back(na.right, nb.right);
        pairs.emplace_back(na.left, nb.left);
        if (na.type == NODE_EXPRESSION)
            pairs.emplace_back(static_cast<unsigned long>(na.value),
                               static_cast<unsigned long>(nb.value));
    }
    return true;
}

// The round trip of one program in one mode; answers an empty text when it
// holds, else what failed.
std::string RoundTrip(const std::string& program, bool fold) {
    // The pool for this program alone, made before the graphs and deleted
    // after them (they end first, in reverse order).
    const qorgraph::PoolScope pool;
    Built original, printed, again;
    Build(original, program, fold);
    std::string failure;
    if (!original.error.empty()) {
        failure = "the program is refused: " + original.error;
    } else {
        Build(printed, AsProgram(original.text), fold);
        Build(again, AsProgram(printed.text), fold);
        std::string why;
        if (!printed.error.empty())
            failure = "its printed text is refused: " + printed.error;
        else if (printed.text != original.text)
            failure = "printed again it reads:\n" + printed.text;
        else if (!SameTrees(original.fe.graph, original.fe.program.index(), printed.fe.graph,
                            printed.fe.program.index(), why))
            failure = "its printed text builds other trees: " + why;
        else if (again.text != printed.text)
            failure = "a third print differs:\n" + again.text;
        if (!failure.empty())
            failure = "printed:\n" + original.text + failure;
    }
    return failure;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned long programs = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : DEFAULT_PROGRAMS;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : DEFAULT_SEED;
    const qorgraph::WarningScope quiet([](const qorgraph::Warning&) {});
    Rng rng{std::mt19937(static_cast<std::mt19937::result_type>(seed))};
    for (unsigned long n = 0; n < programs; ++n) {
        const std::string program = RandomProgram(rng);
        for (const bool fold : {true, false}) {
            const std::string failure = RoundTrip(program, fold);
            if (failure.empty())
                continue;
            std::printf("program %lu of seed %lu%s:\n%s\n%s\n", n, seed, fold ? "" : " (--no-fold)",
                        program.c_str(), failure.c_str());
            return 1;
        }
    }
    std::printf("%lu programs round trip, folded and not (seed %lu)\n", programs, seed);
    return 0;
}
