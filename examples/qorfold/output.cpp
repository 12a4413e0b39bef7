// Folded source text and diagnostics.
#include "output.h"

#include "syntax.h"

#include <cmath>
#include <cstdarg>
#include <vector>

namespace {

const char* g_source = "-";

struct WarningText {
    int code;
    const char* text;
};

const WarningText kWarnings[] = {
    {QOR_WARNING_FP_FAULT,
     "floating-point fault while folding a constant expression; the operation is kept"},
    {QOR_WARNING_OPERAND_TYPES, "operand types do not fit the operator; the operation is kept"},
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf into a string of the size it needs.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::vector<char> text(static_cast<size_t>(size > 0 ? size : 0) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return std::string(text.data());
}

// How tightly the node's text binds, so that its parent knows whether to
// put it in parentheses. A negative number reads as a prefix minus.
Level NodeLevel(_sgraph* graph, unsigned long index) {
    const _snode* node = NodeAt(graph, index);
    if (node->type == NODE_OPERATOR) {
        const int code = static_cast<int>(node->value);
        if (node->right == 0 && OperatorByCode(code, true))
            return OperatorByCode(code, true)->level;
        if (const OperatorSpelling* op = OperatorByCode(code, false))
            return op->level;
    }
    if (node->type == NODE_INTEGER && static_cast<int32_t>(node->value) < 0)
        return LEVEL_PREFIX;
    if (node->type == NODE_REAL &&
        std::signbit(reinterpret_cast<const REAL64*>(node->value)->value))
        return LEVEL_PREFIX;
    return LEVEL_PRIMARY;
}

void AppendExpression(std::string& out, _sgraph* graph, unsigned long index, Level context);

// An OPERATOR node: prefix when it has no right child and a prefix code,
// else binary; a code the language lacks is shown as opN(left, right).
void AppendOperator(std::string& out, _sgraph* graph, unsigned long index) {
    const _snode node = *NodeAt(graph, index);
    const int code = static_cast<int>(node.value);
    const OperatorSpelling* unary = node.right == 0 ? OperatorByCode(code, true) : nullptr;
    if (unary) {
        std::string operand;
        AppendExpression(operand, graph, node.left, unary->level);
        out += unary->text;
        // "not x", and "- -5" rather than "--5".
        if (code == OP_NOT || operand[0] == '-' || operand[0] == '+')
            out += ' ';
        out += operand;
        return;
    }
    const OperatorSpelling* binary = OperatorByCode(code, false);
    if (!binary) {
        out += Format("op%d(", code);
        AppendExpression(out, graph, node.left, LEVEL_OR);
        out += ", ";
        AppendExpression(out, graph, node.right, LEVEL_OR);
        out += ')';
        return;
    }
    // Left operands group to the left, the power's to the right.
    const bool right_grouping = binary->level == LEVEL_POWER;
    AppendExpression(out, graph, node.left, right_grouping ? LEVEL_PRIMARY : binary->level);
    out += ' ';
    out += binary->text;
    out += ' ';
    AppendExpression(out, graph, node.right,
                     right_grouping ? LEVEL_PREFIX : static_cast<Level>(binary->level + 1));
}

// A FUNCALL node: the name node on the left, the arguments along its next.
void AppendCall(std::string& out, _sgraph* graph, unsigned long index) {
    const unsigned long name = NodeAt(graph, index)->left;
    out += reinterpret_cast<const char*>(NodeAt(graph, name)->value);
    out += '(';
    for (unsigned long arg = NodeAt(graph, name)->next; arg != 0; arg = NodeAt(graph, arg)->next) {
        AppendExpression(out, graph, arg, LEVEL_OR);
        if (NodeAt(graph, arg)->next != 0)
            out += ", ";
    }
    out += ')';
}

// The node as source text, in parentheses where it binds more loosely than
// `context` demands. The depth follows the operator tree, which the parser
// keeps within its nesting limit.
void AppendExpression(std::string& out, _sgraph* graph, unsigned long index, Level context) {
    const bool parenthesised = NodeLevel(graph, index) < context;
    if (parenthesised)
        out += '(';
    const _snode node = *NodeAt(graph, index);
    if (node.type == NODE_INTEGER)
        out += Format("%d", static_cast<int>(static_cast<int32_t>(node.value)));
    else if (node.type == NODE_REAL)
        out += RealText(*reinterpret_cast<const REAL64*>(node.value));
    else if (node.type == NODE_STRING)
        out += QuotedText(reinterpret_cast<const char*>(node.value));
    else if (node.type == NODE_BOOLEAN)
        out += node.value != 0 ? "true" : "false";
    else if (node.type == NODE_NIL)
        out += "nil";
    else if (node.type == NODE_IDENTIFIER)
        out += reinterpret_cast<const char*>(node.value);
    else if (node.type == NODE_OPERATOR)
        AppendOperator(out, graph, index);
    else if (node.type == NODE_FUNCALL)
        AppendCall(out, graph, index);
    else
        out += Format("<node %lu>", index);
    if (parenthesised)
        out += ')';
}

} // namespace

void DiagnosticSource(const char* name) {
    g_source = name;
}

void ReportError(int line, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s:%d: error: %s\n", g_source, line, message.c_str());
}

void ReportWarning(int code, char* text1, int line, char* text2, int extra) {
    (void)text1;
    (void)text2;
    (void)extra;
    const char* text = "the library reports a warning";
    for (const WarningText& entry : kWarnings) {
        if (entry.code == code)
            text = entry.text;
    }
    std::fprintf(stderr, "%s:%d: warning 0x%08X: %s\n", g_source, line, static_cast<unsigned>(code),
                 text);
}

void PrintStatements(std::FILE* out, _sgraph* graph, unsigned long first) {
    for (unsigned long statement = first; statement != 0;
         statement = NodeAt(graph, statement)->next) {
        const uint8_t type = NodeAt(graph, statement)->type;
        if (type == NODE_FOR_ITERATION || type == NODE_WHILE_ITERATION) {
            PrintStatements(out, graph, LoopAt(graph, statement)->body);
            continue;
        }
        if (type != NODE_EXPRESSION)
            continue;
        std::string line;
        for (unsigned long e = static_cast<unsigned long>(NodeAt(graph, statement)->value); e != 0;
             e = NodeAt(graph, e)->next) {
            AppendExpression(line, graph, e, LEVEL_OR);
            if (NodeAt(graph, e)->next != 0)
                line += ", ";
        }
        std::fprintf(out, "%s\n", line.c_str());
    }
}

std::string QuotedText(const char* text) {
    std::string out = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += static_cast<char>(*c);
        } else if (*c < 0x20 || *c >= 0x7F) {
            out += Format("\\x%02X", *c);
        } else {
            out += static_cast<char>(*c);
        }
    }
    return out + "\"";
}

std::string RealText(const REAL64& real) {
    // A count below 0 (none set) shows no decimals.
    return Format("%.*f", real.decimals > 0 ? real.decimals : 0, real.value);
}
