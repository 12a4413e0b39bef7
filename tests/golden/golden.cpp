// The cross-target golden run: a table of folds through the public
// interface (or, with the argument "conversions", every byte through the
// character-set conversions), one line per case, compared byte for byte with one expected
// file on every target. A line holds the case, the resulting node's type,
// its value (a REAL's exact bits, decimals and digits), and the warnings the
// case gave.
#include <qorcfe.h>
#include <qorerr.h>
#include <qorgraph.h>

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

constexpr int BINARY_CODES[] = {36,  37,  42,  43,  45,  47,  60,  62,
                                334, 343, 344, 345, 347, 348, 349, 350};
constexpr int UNARY_CODES[] = {346, 369, 370};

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

} // namespace

// "folds" runs the operator table, "conversions" the byte table.
int main(int argc, char** argv) {
    const bool conversions = argc > 1 && std::strcmp(argv[1], "conversions") == 0;
    QorerrSetWarningHandler(CollectWarning);
    MemPoolInit();
    _sgraph* graph = Sgraph(16);
    if (conversions) {
        Conversions(graph);
    } else {
        const std::deque<Operand> operands = Operands();
        Binary(graph, operands);
        Unary(graph, operands);
    }
    SgraphDelete(graph);
    MemPoolDelete();
    QorerrSetWarningHandler(nullptr);
    return 0;
}
