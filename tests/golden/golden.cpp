// The cross-target golden run: a table of folds through the public
// interface (or, with the argument "conversions", every byte through the
// character-set conversions), one line per case, compared byte for byte with one expected
// file on every target. A line holds the case, the resulting node's type,
// its value (a REAL's exact bits, decimals and digits), and the warnings the
// case gave. With the argument "dump" it prints the library's dumps instead:
// a graph of REAL literals of every operand class beside the other numbers a
// dump shows, and a symbol table.
#include <qorcfe.h>
#include <qorerr.h>
#include <qorgraph.h>

#include <cfenv>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace {

// The line every operand node is made on.
constexpr int LINE = 5;
// A one-byte text and its terminating zero.
constexpr size_t CHAR_TEXT_BYTES = 2;
constexpr int BYTE_VALUES = 256;
// The decimal count of every REAL operand, so that the decimal rules show.
constexpr int16_t OPERAND_DECIMALS = 1;
constexpr int16_t NO_DIGITS = -1;

struct OperandClass {
    const char* name;
    uint64_t bits; // as a REAL
    bool integer;  // also given as an INTEGER
    int32_t integerValue;
};

constexpr OperandClass CLASSES[] = {
    {"0", 0x0000000000000000, true, 0},
    {"-0.0", 0x8000000000000000, false, 0},
    {"1", 0x3FF0000000000000, true, 1},
    {"-1", 0xBFF0000000000000, true, -1},
    {"INT_MAX", 0x41DFFFFFFFC00000, true, INT32_MAX},
    {"INT_MIN", 0xC1E0000000000000, true, INT32_MIN},
    {"0.5", 0x3FE0000000000000, false, 0},
    {"1e308", 0x7FE1CCF385EBC8A0, false, 0},
    {"1e-308", 0x000730D67819E8D2, false, 0},
    {"subnormal", 0x0000000000000001, false, 0},
    {"+inf", 0x7FF0000000000000, false, 0},
    {"-inf", 0xFFF0000000000000, false, 0},
    {"NaN", 0x7FF8000000000000, false, 0},
    {"sNaN", 0x7FF0000000000001, false, 0},
};

constexpr int BINARY_CODES[] = {QOR_BINARY_OPERATOR_CODES};
constexpr int UNARY_CODES[] = {QOR_UNARY_OPERATOR_CODES};

// An operand of the table: a class given as a REAL or as an INTEGER.
struct Operand {
    const OperandClass* of;
    bool real;
};

std::deque<REAL64> records; // stable addresses for the REAL nodes
std::string warnings;       // the codes the current case gave

void CollectWarning(int code, char*, int, char*, int) {
    char text[16];
    std::snprintf(text, sizeof text, "%s0x%08X", warnings.empty() ? "" : ",",
                  static_cast<unsigned>(code));
    warnings += text;
}

unsigned long Make(_sgraph* graph, const Operand& operand) {
    unsigned long node;
    if (operand.real) {
        REAL64 record;
        std::memset(&record, 0, sizeof record);
        std::memcpy(&record.value, &operand.of->bits, sizeof record.value);
        record.digits = NO_DIGITS;
        record.decimals = OPERAND_DECIMALS;
        records.push_back(record);
        node = SnodeReal(graph, &records.back(), LINE);
    } else {
        node = SnodeInteger(graph, operand.of->integerValue, LINE);
    }
    graph->nodes[node].flags = SNODE_CONSTANT;
    return node;
}

std::string Describe(const Operand& operand) {
    return std::string(operand.real ? "REAL " : "INTEGER ") + operand.of->name;
}

// The node's type and value: a REAL by its record's bits and counts, an
// INTEGER or BOOLEAN by its number, a STRING by its bytes in hex.
std::string Result(_sgraph* graph, unsigned long node) {
    const _snode& record = graph->nodes[node];
    std::string text = SnodeType2String(static_cast<NODETYPE>(record.type));
    char value[64] = "";
    if (record.type == NODE_REAL) {
        const auto* real = reinterpret_cast<const REAL64*>(record.value);
        uint64_t bits;
        std::memcpy(&bits, &real->value, sizeof bits);
        std::snprintf(value, sizeof value, " 0x%016" PRIX64 " dec %d dig %d", bits, real->decimals,
                      real->digits);
    } else if (record.type == NODE_INTEGER || record.type == NODE_BOOLEAN) {
        std::snprintf(value, sizeof value, " %ld", static_cast<long>(record.value));
    } else if (record.type == NODE_STRING) {
        std::string bytes = " \"";
        for (const auto* c = reinterpret_cast<const unsigned char*>(record.value); *c != 0; ++c) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", *c);
            bytes += hex;
        }
        text += bytes + "\"";
    }
    return text + value;
}

void Print(const std::string& what, const std::string& result) {
    std::printf("%s -> %s warn %s\n", what.c_str(), result.c_str(),
                warnings.empty() ? "-" : warnings.c_str());
    warnings.clear();
}

std::deque<Operand> Operands() {
    std::deque<Operand> operands;
    for (const OperandClass& of : CLASSES) {
        operands.push_back({&of, true});
        if (of.integer)
            operands.push_back({&of, false});
    }
    return operands;
}

void Binary(_sgraph* graph, const std::deque<Operand>& operands) {
    for (const int code : BINARY_CODES) {
        for (const Operand& left : operands) {
            for (const Operand& right : operands) {
                const unsigned long l = Make(graph, left);
                const unsigned long r = Make(graph, right);
                const unsigned long node = BuildBinaryOperation(graph, code, l, r);
                Print(std::to_string(code) + " " + Describe(left) + ", " + Describe(right),
                      Result(graph, node));
            }
        }
    }
}

void Unary(_sgraph* graph, const std::deque<Operand>& operands) {
    for (const int code : UNARY_CODES) {
        for (const Operand& operand : operands) {
            const unsigned long node = BuildUnaryOperation(graph, code, Make(graph, operand));
            Print(std::to_string(code) + " " + Describe(operand), Result(graph, node));
        }
    }
}

// Operands whose exact result lies near the middle of two doubles, where
// rounding once (SSE) and rounding to the x87's 64 bits first (the home
// platform) give neighbouring doubles: every target answers the x87's.
struct RoundingCase {
    int code;
    uint64_t left;
    uint64_t right;
};

constexpr RoundingCase ROUNDING_CASES[] = {
    {OP_ADD, 0x3FF0000000000000, 0x3CA0020000000000},      // 1 + (2^-53 + 2^-64)
    {OP_SUBTRACT, 0x3FF0000000000000, 0xBCA0020000000000}, // 1 - -(2^-53 + 2^-64)
    {OP_MULTIPLY, 0x3FF27365A6456BA5, 0x3FF63FDAF7759A4F},
    {OP_DIVIDE, 0x3FFD226507F9AA36, 0x3FF22F7BC3A3929B},
};

// Ordinary powers, given as bits, each result checked against a
// high-precision reference (each the nearest double but the one marked;
// tests/fp/power_accuracy measures the power within 0.5001 ulp over a
// million hard pairs): the folder computes its power itself, so a target
// whose power drifts in the last bit fails here. The C libraries' pow give
// another neighbouring double for the second group.
//
// pow(+-0, -inf) folds to +inf without a warning (the operand table's
// "334 REAL 0, REAL -inf" and "334 REAL -0.0, REAL -inf"): C11 F.10.4.4 says
// it "may raise" divide-by-zero, and glibc raises nothing.
constexpr uint64_t POWER_CASES[][2] = {
    // spread over bases 2^-7..2^6 and exponents +-2^-15..2^4
    {0x3F837357AE2CC59B, 0x3FC93DF8432A8BE5},
    {0x4034AC111963FAE3, 0x402F9E48AA88EF9D},
    {0x3FA56B5AB312CF97, 0xBF00355E2E805617},
    {0x4036253316823466, 0x3FE4382649082FDD},
    {0x3FAA29BECD116567, 0x3F938D1589BD8CD1},
    {0x4008DBBFC62B8365, 0x3FFC02D69CE25EB9},
    {0x405CED33A9169F09, 0xBFB70A72E8297517},
    {0x3F913FC8120EF5AE, 0x3FD42E3092754202},
    {0x403CA3131407B2C6, 0xC03D6687E3671F7B},
    {0x3FBD494B0DAEBD3B, 0x3F5C79A02751315C},
    {0x3FFBFAD8B535C2AD, 0x3F420C1DF67C6D2C},
    {0x405DDAB018159F09, 0xBF7E7155B724B11B},
    {0x3FF2233E150ED347, 0x401C33D660C2629F},
    {0x403AD424780AD9DF, 0xBF0F2CC599066E1B},
    {0x404216F246A22122, 0xBF89AB3BB778933B},
    {0x3F84419A1F233320, 0xBF2631479A785FBC},
    {0x40533AA129452F73, 0xBF9E03BF3537129E},
    {0x3F82458180E49A0D, 0x401BD0C92343AED9},
    {0x403368A289DAB036, 0x3FA86AACE852A2C7},
    {0x404CFA70C969E36C, 0x402BD0AD5E9CB5FD},
    {0x400AFBFC8BCC406C, 0xBF0E4AC57039046B},
    {0x3FB6CF52EE68A9CE, 0x3F9DCBE489BF97CB},
    {0x4053A779CEF9FAF9, 0x3F88DF7948B07F62},
    {0x4043ACF2B6DC6FBC, 0x40320A602BECF7D3},
    {0x404C5A032911F801, 0x3F9A02DAD29D8806},
    // where glibc's pow rounds to the other neighbour
    {0x3FCD1ED1E8B5AC73, 0x3F71AB2C5D348E5C},
    {0x402CB109EEDFE712, 0xBF4DE3987C8808E4},
    {0x405FE0565A4B4247, 0x3FFD3A606B364689},
    {0x3FF8FAEE5FFB4F0B, 0xBF9EBDC084B3D623},
    {0x40315C44B4D5A070, 0x3FC540F4DFC0AF1E},
    {0x3FFAD4A204D2D461, 0x3FDFD93DB71CEB5A},
    {0x3FD245D875F6F6AD, 0x3F8F9FD4B9FDFA20},
    {0x3FB4CBC9D7844601, 0x3F509A38D0C23C50},
    {0x3FDDB48AA9519DE2, 0xC01B8BC822A46415},
    {0x4012CD5C69AFB640, 0xC0083EEDC7BAB0DE},
    // a huge and a tiny result, a base near 1 with a large exponent, negative
    // bases with an odd and an even exponent
    {0x1C90B750D88ABCC4, 0xBFFB725856057BCC},
    {0x49CC740A0253954B, 0xC0159E0ACF2FBAE0},
    {0x3FEFFFFFD5095499, 0xC107D7A9D87056F0},
    {0xBFF000006B584BD2, 0x406FA00000000000},
    {0xBFEFFFFFAACADCB3, 0xC062C00000000000},
    // where a y * log2(x) rounded once at 64 bits is off by up to 0.68 ulp:
    // bases next to 1 with huge exponents
    {0x3FEFFFFFFFFFFFFA, 0xC3A1204A0ECF3FB4},
    {0x3FEFFFFFFFFFFFB1, 0x436637FC2529E0DF},
    {0x3FEFFFFFFFF4A08B, 0x4295856D121310D0},
    {0x3FF0000000E2C02B, 0xC244B7B60C34B7FD},
    {0x3FF0000000000092, 0x434BCB6A7ADA9C79},
    {0x3FF0000000017A58, 0xC2B289F7F28F5579},
    // the worst of the hard set: 0.500009 ulp past a halfway point, so the
    // other neighbour (marked)
    {0x3F9540303A3D54B3, 0xC03F6A0E11A14E94},
    // 922^6, an integer of 54 bits halfway between two doubles: to even
    {0x408CD00000000000, 0x4018000000000000},
};

// The operands of the remainder table: NaNs of both signs, quiet and
// signalling, with small, large and full payloads, beside one, zero and
// infinity. `%` of NaN operands answers as the home platform's x87 does (of
// two NaNs the one with the larger significand, quietened, the positive one
// of two that differ only in sign), on every target.
constexpr uint64_t REMAINDER_OPERANDS[] = {
    0x7FF8000000000000, 0xFFF8000000000000, 0x7FF8000000000001, 0xFFF8000000000002,
    0x7FFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x7FF0000000000001, 0xFFF0000000000001,
    0x7FF4000000000000, 0x7FF7FFFFFFFFFFFF, 0x3FF0000000000000, 0x0000000000000000,
    0x7FF0000000000000,
};

// One fold of two REAL operands given as bits.
void Bits(_sgraph* graph, int code, uint64_t leftBits, uint64_t rightBits) {
    const OperandClass left = {"", leftBits, false, 0};
    const OperandClass right = {"", rightBits, false, 0};
    const unsigned long l = Make(graph, {&left, true});
    const unsigned long r = Make(graph, {&right, true});
    char what[64];
    std::snprintf(what, sizeof what, "%d REAL 0x%016" PRIX64 ", REAL 0x%016" PRIX64, code, leftBits,
                  rightBits);
    Print(what, Result(graph, BuildBinaryOperation(graph, code, l, r)));
}

void Rounding(_sgraph* graph) {
    for (const RoundingCase& c : ROUNDING_CASES)
        Bits(graph, c.code, c.left, c.right);
}

void Powers(_sgraph* graph) {
    for (const auto& c : POWER_CASES)
        Bits(graph, OP_POWER, c[0], c[1]);
}

void Remainders(_sgraph* graph) {
    for (const uint64_t left : REMAINDER_OPERANDS)
        for (const uint64_t right : REMAINDER_OPERANDS)
            Bits(graph, OP_MODULO, left, right);
}

// Every byte through SnodeString and through a folded CHR, under option 37
// and under option 38 (one at a time).
void Conversions(_sgraph* graph) {
    static char name[] = "CHR";
    constexpr int OPTIONS[] = {QOR_OPTION_OEM_TO_ANSI, QOR_OPTION_ANSI_TO_OEM};
    for (const int option : OPTIONS) {
        QorcfeSetOption(option, 1);
        for (int byte = 0; byte < BYTE_VALUES; ++byte) {
            char text[CHAR_TEXT_BYTES] = {static_cast<char>(byte), '\0'};
            char hex[40];
            std::snprintf(hex, sizeof hex, "option %d string %02X", option, byte);
            Print(hex, Result(graph, SnodeString(graph, text, LINE)));
            const unsigned long identifier = SnodeIdentifier(graph, name, LINE);
            const unsigned long argument = SnodeInteger(graph, byte, LINE);
            std::snprintf(hex, sizeof hex, "option %d CHR %02X", option, byte);
            Print(hex, Result(graph, SnodeOptimizeCHRFunction(graph, identifier, argument, LINE)));
        }
        QorcfeSetOption(option, 0);
    }
}

// A REAL literal of the dump table: its bits and its record's decimal
// count, which the dump does not show (it prints six places always).
struct DumpReal {
    uint64_t bits;
    int16_t decimals;
};

constexpr DumpReal DUMP_REALS[] = {
    {0x0000000000000000, 0},     // 0
    {0x8000000000000000, 0},     // -0.0
    {0x3FF0000000000000, 0},     // 1
    {0xBFF0000000000000, 0},     // -1
    {0x3FE0000000000000, 1},     // 0.5
    {0x7FE1CCF385EBC8A0, 0},     // 1e308
    {0x000730D67819E8D2, 2},     // 1e-308
    {0x0000000000000001, 0},     // the smallest subnormal
    {0x8000000000000001, 0},     // its negative
    {0x000FFFFFFFFFFFFF, 0},     // the largest subnormal
    {0x0010000000000000, 0},     // the smallest normal
    {0x7FF0000000000000, 0},     // +inf
    {0xFFF0000000000000, 0},     // -inf
    {0x7FF8000000000000, 0},     // quiet NaN
    {0xFFF8000000000000, 0},     // quiet NaN, sign set
    {0x7FF0000000000001, 0},     // signalling NaN
    {0xFFF4000000000000, 0},     // signalling NaN, sign set
    {0x7FFFFFFFFFFFFFFF, 0},     // NaN, every fraction bit set
    {0x7FEFFFFFFFFFFFFF, 0},     // the largest finite
    {0xFFEFFFFFFFFFFFFF, 0},     // its negative
    {0x3F80000000000000, 7},     // 2^-7 = 0.0078125: a tie at the seventh place, to even
    {0x3F98000000000000, 7},     // 3 * 2^-7 = 0.0234375: a tie, to even
    {0xBF98000000000000, 7},     // -0.0234375
    {0x3EA0000000000000, 0},     // 2^-21, below half of the sixth place
    {0x3EB92A737110E454, 6},     // 1.5e-6, held just above a tie
    {0x3EA0C6F7A0B5ED8D, 7},     // 5e-7, held just below a tie
    {0x3FEFFFFEF39085F5, 7},     // 0.9999995, held above a tie: carries
    {0x3FE5555555555555, 16},    // 2/3
    {0xBFE5555555555555, 16},    // -2/3
    {0x4480F0CF064DD592, 0},     // 1e22, exact
    {0x44B52D02C7E14AF6, 0},     // 1e23, held as 99999999999999991611392
    {0x432FFFFFFFFFFFFF, 1},     // 2^52 - 0.5
    {0x4340000000000000, 0},     // 2^53
    {0x40C81CD6E631F8A1, 32767}, // the largest decimal count
    {0x40C81CD6E631F8A1, -1},    // no decimal count
    {0x3FB999999999999A, 1},     // 1 decimal digit
    {0x3FBEB851EB851EB8, 2},     // 2 decimal digits
    {0x3FBF7CED916872B0, 3},     // 3 decimal digits
    {0x3FBF972474538EF3, 4},     // 4 decimal digits
    {0x3FBF9A6B50B0F27C, 5},     // 5 decimal digits
    {0x3FBF9ACFFA7EB6BF, 6},     // 6 decimal digits
    {0x3FBF9ADBB8F8DA72, 7},     // 7 decimal digits
    {0x3FBF9ADD1091C895, 8},     // 8 decimal digits
    {0x3FBF9ADD3739635F, 9},     // 9 decimal digits
    {0x3FBF9ADD3739635F, 10},    // 10 decimal digits
    {0x3FBF9ADD3744621F, 11},    // 11 decimal digits
    {0x3FBF9ADD37469512, 12},    // 12 decimal digits
    {0x3FBF9ADD3746E984, 13},    // 13 decimal digits
    {0x3FBF9ADD3746F4C6, 14},    // 14 decimal digits
    {0x3FBF9ADD3746F62E, 15},    // 15 decimal digits
    {0x3FBF9ADD3746F659, 16},    // 16 decimal digits
    {0x3FBF9ADD3746F65E, 17},    // 17 decimal digits
};

// The graph the dumps print: every REAL of the table, each on the line of its
// row number, then INTEGERs at the ends of their range, the texts and a named
// alias that the symbol table shows.
void DumpGraph(_sgraph* graph, _stable* table) {
    int line = 0;
    for (const DumpReal& real : DUMP_REALS) {
        REAL64 record;
        std::memset(&record, 0, sizeof record);
        std::memcpy(&record.value, &real.bits, sizeof record.value);
        record.digits = NO_DIGITS;
        record.decimals = real.decimals;
        records.push_back(record);
        SnodeReal(graph, &records.back(), ++line);
    }
    constexpr int32_t INTEGERS[] = {0, -1, INT32_MAX, INT32_MIN};
    for (const int32_t value : INTEGERS)
        SnodeInteger(graph, value, ++line);
    static char name[] = "total";
    static char text[] = "text";
    const unsigned long identifier = SnodeIdentifier(graph, name, ++line);
    SnodeString(graph, text, line);
    const unsigned long alias = Snode(graph, NODE_ALIAS, line);
    SnodeSetRight(graph, alias, SnodeIdentifier(graph, name, line));
    Sitem(table, identifier, 0);
    Sitem(table, alias, 0);
    Sitem(table, Snode(graph, NODE_ALIAS, line), 0);
    StableMark(table, identifier);
}

// Both dumps after a fold, which on the home platform leaves its state with
// traps unmasked (a subnormal or signalling NaN would trap on moving through
// the unit), and then once more under upward rounding: the dump's decimals
// are rounded to nearest whatever the caller chose.
void Dumps(_sgraph* graph) {
    _stable* table = Stable(4, graph);
    DumpGraph(graph, table);
    const unsigned long one = SnodeInteger(graph, 1, LINE);
    const unsigned long two = SnodeInteger(graph, 2, LINE);
    graph->nodes[one].flags = SNODE_CONSTANT;
    graph->nodes[two].flags = SNODE_CONSTANT;
    BuildBinaryOperation(graph, OP_DIVIDE, one, two);
    std::printf("after a fold\n");
    SgraphPrint(graph);
    StablePrint(table);
    std::fflush(stdout);
    const int rounding = std::fegetround();
    std::fesetround(FE_UPWARD);
    std::printf("rounding upward\n");
    SgraphPrint(graph);
    std::fflush(stdout);
    std::fesetround(rounding);
    StableDelete(table);
}

} // namespace

// "folds" runs the operator table, "conversions" the byte table, "dump" the
// dumps.
int main(int argc, char** argv) {
    const char* table = argc > 1 ? argv[1] : "folds";
    QorerrSetWarningHandler(CollectWarning);
    MemPoolInit();
    _sgraph* graph = Sgraph(16);
    if (std::strcmp(table, "conversions") == 0) {
        Conversions(graph);
    } else if (std::strcmp(table, "dump") == 0) {
        Dumps(graph);
    } else {
        const std::deque<Operand> operands = Operands();
        Binary(graph, operands);
        Unary(graph, operands);
        Rounding(graph);
        Powers(graph);
        Remainders(graph);
    }
    SgraphDelete(graph);
    MemPoolDelete();
    QorerrSetWarningHandler(nullptr);
    return 0;
}
