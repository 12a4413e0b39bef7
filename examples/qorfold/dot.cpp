// The DOT writer.
#include "dot.h"

#include "output.h"
#include "syntax.h"

#include <string>

namespace {

// Fill colours, one per kind of node worth telling apart.
const char* const kLeftBehindColour = "grey80";
const char* const kMarkedColour = "gold";
const char* const kConstantColour = "lightblue";

// A node index that a node's value word holds, with the label of its edge.
struct IndexValue {
    NODETYPE type;
    const char* label;
};

const IndexValue kIndexValues[] = {
    {NODE_MACROEXPRESSION, "value"},  {NODE_EXPRESSION, "op"},
    {NODE_IF_FUNCALL, "value"},       {NODE_IF, "value"},
    {NODE_SEQUENCE_RECOVER, "value"}, {NODE_CLASSPRE, "class"},
};

// The edge label of a type whose value word holds a node index, or nullptr.
const char* IndexValueLabel(uint8_t type) {
    for (const IndexValue& entry : kIndexValues) {
        if (entry.type == type)
            return entry.label;
    }
    return nullptr;
}

// The two types whose value word points at a loop record.
bool OwnsLoop(uint8_t type) {
    return type == NODE_FOR_ITERATION || type == NODE_WHILE_ITERATION;
}

// A node's outgoing references: where they go and how they are drawn.
struct Edge {
    unsigned long to;
    const char* style; // nullptr: solid
    const char* label; // nullptr: none
};

// Every reference of the node, in a fixed order: left, right, next, then the
// value word or loop record. Empty references (0) are left in; callers skip them.
std::vector<Edge> EdgesOf(_sgraph* graph, unsigned long index) {
    const _snode node = *NodeAt(graph, index);
    std::vector<Edge> edges = {
        {node.left, nullptr, nullptr},
        {node.right, nullptr, nullptr},
        {node.next, "dashed", nullptr},
    };
    if (const char* label = IndexValueLabel(node.type))
        edges.push_back({static_cast<unsigned long>(node.value), "dotted", label});
    if (OwnsLoop(node.type)) {
        const _siter loop = *LoopAt(graph, index);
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
std::string ValueText(_sgraph* graph, unsigned long index) {
    const _snode node = *NodeAt(graph, index);
    if (node.type == NODE_IDENTIFIER || node.type == NODE_FUNCTION || node.type == NODE_METHOD ||
        node.type == NODE_CLASSMETHOD)
        return reinterpret_cast<const char*>(node.value);
    if (node.type == NODE_INTEGER)
        return std::to_string(static_cast<int32_t>(node.value));
    if (node.type == NODE_REAL)
        return RealText(*reinterpret_cast<const REAL64*>(node.value));
    if (node.type == NODE_STRING)
        return QuotedText(reinterpret_cast<const char*>(node.value));
    if (node.type == NODE_BOOLEAN)
        return node.value != 0 ? "true" : "false";
    if (node.type == NODE_NIL)
        return (node.flags & SNODE_CONSTANT) != 0 ? "CONST" : "impl.";
    if (node.type == NODE_OPERATOR) {
        const int code = static_cast<int>(node.value);
        const OperatorSpelling* op = node.right == 0 ? OperatorByCode(code, true) : nullptr;
        if (!op)
            op = OperatorByCode(code, false);
        return op ? op->text : "op " + std::to_string(code);
    }
    return "";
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

void WriteDot(std::FILE* out, _sgraph* graph, const std::vector<unsigned long>& roots) {
    const unsigned long count = graph->count;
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

    std::fprintf(out, "digraph qorgraph {\n");
    std::fprintf(out, "  ordering=out;\n");
    std::fprintf(out, "  node [shape=box, fontname=\"Helvetica\", fontsize=11];\n");
    std::fprintf(out, "  edge [fontname=\"Helvetica\", fontsize=9];\n");
    for (unsigned long i = 1; i < count; ++i) {
        const _snode node = *NodeAt(graph, i);
        const char* type = SnodeType2String(static_cast<NODETYPE>(node.type));
        // "\n" is DOT's own line break inside a label.
        std::string label = DotEscaped("#" + std::to_string(i) + " " + (type ? type : "?"));
        const std::string value = ValueText(graph, i);
        if (!value.empty())
            label += "\\n" + DotEscaped(value);
        const char* fill = nullptr;
        if (!named[i])
            fill = kLeftBehindColour;
        else if ((node.flags & SNODE_MARKED) != 0)
            fill = kMarkedColour;
        else if ((node.flags & SNODE_CONSTANT) != 0)
            fill = kConstantColour;
        std::fprintf(out, "  n%lu [label=\"%s\"", i, label.c_str());
        if (fill)
            std::fprintf(out, ", style=filled, fillcolor=%s", fill);
        std::fprintf(out, "];\n");
    }
    for (unsigned long i = 1; i < count; ++i) {
        for (const Edge& edge : EdgesOf(graph, i)) {
            if (edge.to == 0 || edge.to >= count)
                continue;
            std::fprintf(out, "  n%lu -> n%lu", i, edge.to);
            if (edge.style && edge.label)
                std::fprintf(out, " [style=%s, label=\"%s\"]", edge.style, edge.label);
            else if (edge.style)
                std::fprintf(out, " [style=%s]", edge.style);
            std::fprintf(out, ";\n");
        }
    }
    std::fprintf(out, "}\n");
}
