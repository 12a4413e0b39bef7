// Folded source text.
#include "output.h"

#include "syntax.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

namespace {

// FixedText's count for the fewest decimals that read back as the same double.
constexpr int SHORTEST_DIGITS = -1;

// Room for the integer digits of the largest double, a sign and a point.
constexpr size_t FIXED_TEXT_ROOM = 320; // characters
// The decimals that the shortest text of the smallest subnormal takes.
constexpr size_t SHORTEST_DECIMALS_ROOM = 1080; // characters

// The double in decimal without an exponent: with `decimals` decimals,
// correctly rounded, or with SHORTEST_DIGITS as few as read back as the
// same double. The same text on every target (no C library's printf).
std::string FixedText(double value, int decimals) {
    std::vector<char> text(FIXED_TEXT_ROOM + (decimals == SHORTEST_DIGITS
                                                  ? SHORTEST_DECIMALS_ROOM
                                                  : static_cast<size_t>(decimals)));
    char* const first = text.data();
    char* const last = first + text.size();
    const std::to_chars_result made =
        decimals == SHORTEST_DIGITS
            ? std::to_chars(first, last, value, std::chars_format::fixed)
            : std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return std::string(first, made.ptr);
}

// A count below 0 (none set) shows no decimals.
int ShownDecimals(const REAL64& real) {
    return real.decimals > 0 ? real.decimals : 0;
}

// Whether `text`, the double shown with `decimals` decimals, reads back as
// a REAL of the same bits and decimals. A text without a point is an
// INTEGER below 2^31, but a minus before it folds it to the REAL with no
// decimals, except the INTEGER -2147483648.
bool ReadsBack(const std::string& text, double value, int decimals) {
    const bool negative = !text.empty() && text[0] == '-';
    const char* const digits = text.data() + (negative ? 1 : 0);
    double read = 0.0;
    if (std::from_chars(digits, text.data() + text.size(), read).ec != std::errc())
        return false;
    if (negative)
        read = -read;
    if (std::memcmp(&read, &value, sizeof read) != 0)
        return false;
    if (decimals > 0)
        return true;
    const double least = static_cast<double>(MINUS_INTEGER_LITERAL);
    return negative ? -value != least : value >= least;
}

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
Level NodeLevel(const qorgraph::Graph& graph, unsigned long index) {
    const _snode node = NodeAt(graph, index);
    if (node.type == NODE_OPERATOR) {
        const int code = static_cast<int>(node.value);
        if (node.right == 0 && OperatorByCode(code, true))
            return OperatorByCode(code, true)->level;
        if (const OperatorSpelling* op = OperatorByCode(code, false))
            return op->level;
    }
    if (node.type == NODE_INTEGER && static_cast<int32_t>(node.value) < 0)
        return Level::PREFIX;
    if (node.type == NODE_REAL && std::signbit(reinterpret_cast<const REAL64*>(node.value)->value))
        return Level::PREFIX;
    return Level::PRIMARY;
}

// The prefix operator an OPERATOR node shows: it has no right child and a
// prefix code. nullptr for a binary one.
const OperatorSpelling* PrefixOf(const _snode& node) {
    return node.right == 0 ? OperatorByCode(static_cast<int>(node.value), true) : nullptr;
}

// The levels the operands of a binary operator must bind at: left operands
// group to the left, the power's to the right.
Level LeftContext(const OperatorSpelling& binary) {
    return binary.level == Level::POWER ? Level::PRIMARY : binary.level;
}

Level RightContext(const OperatorSpelling& binary) {
    return binary.level == Level::POWER ? Level::PREFIX : LevelAbove(binary.level);
}

// Whether the node's text, printed where `context` binds, starts with a
// sign, so that a prefix operator before it needs a space ("- -5", not
// "--5"). Only the leftmost operands are followed, without recursion.
bool StartsWithSign(const qorgraph::Graph& graph, unsigned long index, Level context) {
    for (;;) {
        if (NodeLevel(graph, index) < context)
            return false; // "("
        const _snode node = NodeAt(graph, index);
        if (node.type == NODE_INTEGER)
            return static_cast<int32_t>(node.value) < 0;
        if (node.type == NODE_REAL)
            return std::signbit(reinterpret_cast<const REAL64*>(node.value)->value);
        if (node.type != NODE_OPERATOR)
            return false;
        if (const OperatorSpelling* prefix = PrefixOf(node))
            return prefix->text[0] == '-' || prefix->text[0] == '+';
        const OperatorSpelling* binary = OperatorByCode(static_cast<int>(node.value), false);
        if (!binary)
            return false; // "opN("
        index = node.left;
        context = LeftContext(*binary);
    }
}

// Whether the node prints as the literal 2147483648, which right after a
// minus would read back as the INTEGER -2147483648 instead of the operator.
bool JoinsMinus(const qorgraph::Graph& graph, unsigned long index) {
    const _snode node = NodeAt(graph, index);
    if (node.type != NODE_REAL)
        return false;
    const REAL64& real = *reinterpret_cast<const REAL64*>(node.value);
    return real.value == static_cast<double>(MINUS_INTEGER_LITERAL) && ShownDecimals(real) == 0;
}

// What is still to print of an expression: a node in the context it binds
// in, or a fixed text. Kept on a stack, the last piece printed first.
struct Piece {
    unsigned long index; // 0: the text
    Level context;
    const char* text;
};

Piece NodePiece(unsigned long index, Level context) {
    return Piece{index, context, nullptr};
}

Piece TextPiece(const char* text) {
    return Piece{0, Level::PRIMARY, text};
}

// An OPERATOR node: prefix when it has no right child and a prefix code,
// else binary; a code the language lacks is shown as opN(left, right).
void PushOperator(std::string& out, std::vector<Piece>& pieces, const qorgraph::Graph& graph,
                  const _snode& node) {
    if (const OperatorSpelling* prefix = PrefixOf(node)) {
        out += prefix->text;
        if (prefix->code == OP_UNARY_MINUS && JoinsMinus(graph, node.left)) {
            out += '(';
            pieces.push_back(TextPiece(")"));
            pieces.push_back(NodePiece(node.left, Level::OR));
            return;
        }
        if (prefix->code == OP_NOT || StartsWithSign(graph, node.left, prefix->level))
            out += ' ';
        pieces.push_back(NodePiece(node.left, prefix->level));
        return;
    }
    const int code = static_cast<int>(node.value);
    const OperatorSpelling* binary = OperatorByCode(code, false);
    if (!binary) {
        out += Format("op%d(", code);
        pieces.push_back(TextPiece(")"));
        pieces.push_back(NodePiece(node.right, Level::OR));
        pieces.push_back(TextPiece(", "));
        pieces.push_back(NodePiece(node.left, Level::OR));
        return;
    }
    pieces.push_back(NodePiece(node.right, RightContext(*binary)));
    pieces.push_back(TextPiece(" "));
    pieces.push_back(TextPiece(binary->text));
    pieces.push_back(TextPiece(" "));
    pieces.push_back(NodePiece(node.left, LeftContext(*binary)));
}

// A FUNCALL node: the name node on the left, the arguments along its next.
void PushCall(std::string& out, std::vector<Piece>& pieces, const qorgraph::Graph& graph,
              const _snode& node) {
    out += reinterpret_cast<const char*>(NodeAt(graph, node.left).value);
    out += '(';
    std::vector<unsigned long> arguments;
    for (unsigned long arg = NodeAt(graph, node.left).next; arg != 0; arg = NodeAt(graph, arg).next)
        arguments.push_back(arg);
    pieces.push_back(TextPiece(")"));
    for (size_t i = arguments.size(); i-- > 0;) {
        pieces.push_back(NodePiece(arguments[i], Level::OR));
        if (i > 0)
            pieces.push_back(TextPiece(", "));
    }
}

// The expression from `root` as source text, in parentheses wherever a node
// binds more loosely than its place demands.
void AppendExpression(std::string& out, const qorgraph::Graph& graph, unsigned long root) {
    std::vector<Piece> pieces{NodePiece(root, Level::OR)};
    while (!pieces.empty()) {
        const Piece piece = pieces.back();
        pieces.pop_back();
        if (piece.text) {
            out += piece.text;
            continue;
        }
        if (NodeLevel(graph, piece.index) < piece.context) {
            out += '(';
            pieces.push_back(TextPiece(")"));
        }
        const _snode node = NodeAt(graph, piece.index);
        if (node.type == NODE_INTEGER)
            out += Format("%d", static_cast<int>(static_cast<int32_t>(node.value)));
        else if (node.type == NODE_REAL)
            out += RealLiteral(*reinterpret_cast<const REAL64*>(node.value));
        else if (node.type == NODE_STRING)
            out += QuotedText(reinterpret_cast<const char*>(node.value));
        else if (node.type == NODE_BOOLEAN)
            out += node.value != 0 ? "true" : "false";
        else if (node.type == NODE_NIL)
            out += "nil";
        else if (node.type == NODE_IDENTIFIER)
            out += reinterpret_cast<const char*>(node.value);
        else if (node.type == NODE_OPERATOR)
            PushOperator(out, pieces, graph, node);
        else if (node.type == NODE_FUNCALL)
            PushCall(out, pieces, graph, node);
        else
            out += Format("<node %lu>", piece.index);
    }
}

} // namespace

void PrintStatements(Sink& out, const qorgraph::Graph& graph, unsigned long first) {
    // Where to go on once a loop's body is printed: the loop's next.
    std::vector<unsigned long> resume;
    unsigned long statement = first;
    std::string line;
    for (;;) {
        if (statement == 0) {
            if (resume.empty())
                break;
            statement = resume.back();
            resume.pop_back();
            continue;
        }
        const _snode node = NodeAt(graph, statement);
        if (node.type == NODE_FOR_ITERATION || node.type == NODE_WHILE_ITERATION) {
            resume.push_back(node.next);
            statement = LoopAt(graph, statement).body;
            continue;
        }
        if (node.type == NODE_EXPRESSION) {
            line.clear();
            for (unsigned long e = static_cast<unsigned long>(node.value); e != 0;
                 e = NodeAt(graph, e).next) {
                AppendExpression(line, graph, e);
                if (NodeAt(graph, e).next != 0)
                    line += ", ";
            }
            line += '\n';
            SinkWrite(out, line);
        }
        statement = node.next;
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
    return FixedText(real.value, ShownDecimals(real));
}

std::string RealLiteral(const REAL64& real) {
    const int decimals = ShownDecimals(real);
    const std::string shown = FixedText(real.value, decimals);
    if (ReadsBack(shown, real.value, decimals))
        return shown;
    return FixedText(real.value, SHORTEST_DIGITS) + ":" + std::to_string(decimals);
}
