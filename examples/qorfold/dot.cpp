// The DOT writer.
#include "dot.h"

#include "output.h"
#include "syntax.h"

#include <string>

namespace {

// Fill colours, one per kind of node worth telling apart.
const char* const LEFT_BEHIND_COLOUR = "grey80";
const char* const MARKED_COLOUR = "gold";
const char* const CONSTANT_COLOUR = "lightblue";

// What a node's value word holds.
enum class ValueWord {
    NONE,   // nothing the picture shows
    NUMBER, // a number: an integer, a truth value, an operator code
    TEXT,   // a text pointer: a literal text or a name
    REAL,   // a pointer to a REAL64 record
    NODE,   // a node index
    LOOP    // a pointer to the loop record
};

struct ValueWordUse {
    NODETYPE type;
    ValueWord word;
    const char* label; // ValueWord::NODE: the label of the edge to the node it names
};

// The node types whose value word the picture shows or follows.
const ValueWordUse VALUE_WORDS[] = {
    {NODE_IDENTIFIER, ValueWord::TEXT, nullptr},
    {NODE_FUNCTION, ValueWord::TEXT, nullptr},
    {NODE_METHOD, ValueWord::TEXT, nullptr},
    {NODE_CLASSMETHOD, ValueWord::TEXT, nullptr},
    {NODE_STRING, ValueWord::TEXT, nullptr},
    {NODE_INTEGER, ValueWord::NUMBER, nullptr},
    {NODE_BOOLEAN, ValueWord::NUMBER, nullptr},
    {NODE_OPERATOR, ValueWord::NUMBER, nullptr},
    {NODE_REAL, ValueWord::REAL, nullptr},
    {NODE_EXPRESSION, ValueWord::NODE, "op"},
    {NODE_CLASSPRE, ValueWord::NODE, "class"},
    {NODE_MACROEXPRESSION, ValueWord::NODE, "value"},
    {NODE_IF_FUNCALL, ValueWord::NODE, "value"},
    {NODE_IF, ValueWord::NODE, "value"},
    {NODE_SEQUENCE_RECOVER, ValueWord::NODE, "value"},
    {NODE_FOR_ITERATION, ValueWord::LOOP, nullptr},
    {NODE_WHILE_ITERATION, ValueWord::LOOP, nullptr},
};

// The one place the writer learns what a node type keeps in its value word;
// a type it does not list shows none.
ValueWordUse ValueWordOf(uint8_t type) {
    for (const ValueWordUse& entry : VALUE_WORDS) {
        if (entry.type == type)
            return entry;
    }
    return ValueWordUse{NODE_UNDEFINED, ValueWord::NONE, nullptr};
}

// A node's outgoing references: where they go and how they are drawn.
struct Edge {
    unsigned long to;
    const char* style; // nullptr: solid
    const char* label; // nullptr: none
};

// Every reference of the node, in a fixed order: left, right, next, then the
// value word or loop record. Empty references (0) are left in; callers skip them.
std::vector<Edge> EdgesOf(const qorgraph::Graph& graph, unsigned long index) {
    const _snode node = NodeAt(graph, index);
    std::vector<Edge> edges = {
        {node.left, nullptr, nullptr},
        {node.right, nullptr, nullptr},
        {node.next, "dashed", nullptr},
    };
    const ValueWordUse use = ValueWordOf(node.type);
    if (use.word == ValueWord::NODE)
        edges.push_back({static_cast<unsigned long>(node.value), "dotted", use.label});
    if (use.word == ValueWord::LOOP) {
        const _siter loop = LoopAt(graph, index);
        edges.push_back({loop.init, "dotted", "init"});
        edges.push_back({loop.test, "dotted", "test"});
        edges.push_back({loop.step, "dotted", "step"});
        edges.push_back({loop.body, "dotted", "body"});
        edges.push_back({loop.extra, "dotted", "extra"});
    }
    return edges;
}

// What the node holds, as the dump would show it, with operators spelled as
// in the source and truth values named.
std::string ValueText(const qorgraph::Graph& graph, unsigned long index) {
    const _snode node = NodeAt(graph, index);
    if (node.type == NODE_NIL)
        return (node.flags & SNODE_CONSTANT) != 0 ? "CONST" : "impl.";
    const ValueWord word = ValueWordOf(node.type).word;
    if (word == ValueWord::TEXT) {
        const char* text = reinterpret_cast<const char*>(node.value);
        return node.type == NODE_STRING ? QuotedText(text) : text;
    }
    if (word == ValueWord::REAL)
        return RealText(*reinterpret_cast<const REAL64*>(node.value));
    if (word != ValueWord::NUMBER)
        return "";
    if (node.type == NODE_BOOLEAN)
        return node.value != 0 ? "true" : "false";
    if (node.type == NODE_OPERATOR) {
        const int code = static_cast<int>(node.value);
        const OperatorSpelling* op = node.right == 0 ? OperatorByCode(code, true) : nullptr;
        if (!op)
            op = OperatorByCode(code, false);
        return op ? op->text : "op " + std::to_string(code);
    }
    return std::to_string(static_cast<int32_t>(node.value));
}

// Text inside a DOT string: quotes and backslashes escaped.
std::string DotEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

void WriteDot(Sink& out, const qorgraph::Graph& graph, const std::vector<unsigned long>& roots) {
    const unsigned long count = graph.count();
    std::vector<bool> named(count, false);
    for (unsigned long root : roots) {
        if (root < count)
            named[root] = true;
    }
    for (unsigned long i = 1; i < count; ++i) {
        for (const Edge& edge : EdgesOf(graph, i)) {
            if (edge.to < count)
                named[edge.to] = true;
        }
    }

    SinkWrite(out, "digraph qorgraph {\n"
                   "  ordering=out;\n"
                   "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n"
                   "  edge [fontname=\"Helvetica\", fontsize=9];\n");
    std::string line;
    for (unsigned long i = 1; i < count; ++i) {
        const _snode node = NodeAt(graph, i);
        const char* type = qorgraph::type_name(static_cast<qorgraph::NodeType>(node.type));
        // "\n" is DOT's own line break inside a label.
        std::string label = DotEscaped("#" + std::to_string(i) + " " + (type ? type : "?"));
        const std::string value = ValueText(graph, i);
        if (!value.empty())
            label += "\\n" + DotEscaped(value);
        const char* fill = nullptr;
        if (!named[i])
            fill = LEFT_BEHIND_COLOUR;
        else if ((node.flags & SNODE_MARKED) != 0)
            fill = MARKED_COLOUR;
        else if ((node.flags & SNODE_CONSTANT) != 0)
            fill = CONSTANT_COLOUR;
        line = "  n" + std::to_string(i) + " [label=\"" + label + "\"";
        if (fill)
            line += std::string(", style=filled, fillcolor=") + fill;
        line += "];\n";
        SinkWrite(out, line);
    }
    for (unsigned long i = 1; i < count; ++i) {
        for (const Edge& edge : EdgesOf(graph, i)) {
            if (edge.to == 0 || edge.to >= count)
                continue;
            line = "  n" + std::to_string(i) + " -> n" + std::to_string(edge.to);
            if (edge.style && edge.label)
                line += std::string(" [style=") + edge.style + ", label=\"" + edge.label + "\"]";
            else if (edge.style)
                line += std::string(" [style=") + edge.style + "]";
            line += ";\n";
            SinkWrite(out, line);
        }
    }
    SinkWrite(out, "}\n");
}
