/* qorgraph/cpp/codes.hpp: node types, operator codes, constant list status (part of qorgraph.hpp).
 */
#ifndef QORGRAPH_CPP_CODES_HPP
#define QORGRAPH_CPP_CODES_HPP

#include "../../qorgraph.h"

#include <cstddef>
#include <cstdint>

namespace qorgraph {

// The node types and the named operator codes, each written once: the enums
// below are made from these lists, and so are the arrays that the
// static_asserts compare with the library's own (NODETYPE_COUNT, and
// QOR_BINARY_OPERATOR_CODES with QOR_UNARY_OPERATOR_CODES). A name added to an
// enum is added here or not at all; a code added to the C side without its
// name here stops this header from compiling. Each node type also says what
// its value word holds (ValueKind), which the typed readers of a handle check;
// test NodeTypeValueWords.TheCppHeaderAgrees compares it with the library's
// own table.
#define QORGRAPH_HPP_NODE_TYPES(X)                                                                 \
    X(Undefined, NODE_UNDEFINED, None)                                                             \
    X(Identifier, NODE_IDENTIFIER, Text)                                                           \
    X(Integer, NODE_INTEGER, Number)                                                               \
    X(Boolean, NODE_BOOLEAN, Number)                                                               \
    X(Nil, NODE_NIL, None)                                                                         \
    X(Real, NODE_REAL, Real)                                                                       \
    X(String, NODE_STRING, Text)                                                                   \
    X(Macrostring, NODE_MACROSTRING, Text)                                                         \
    X(Macrovar, NODE_MACROVAR, Text)                                                               \
    X(Macroexpression, NODE_MACROEXPRESSION, Node)                                                 \
    X(Vardecl, NODE_VARDECL, Number)                                                               \
    X(Array, NODE_ARRAY, Text)                                                                     \
    X(Litarray, NODE_LITARRAY, None)                                                               \
    X(Arrayref, NODE_ARRAYREF, None)                                                               \
    X(Expression, NODE_EXPRESSION, Node)                                                           \
    X(Operator, NODE_OPERATOR, Number)                                                             \
    X(Alias, NODE_ALIAS, None)                                                                     \
    X(NewWorkarea, NODE_NEW_WORKAREA, None)                                                        \
    X(Codeblock, NODE_CODEBLOCK, None)                                                             \
    X(Function, NODE_FUNCTION, Text)                                                               \
    X(StaticFunction, NODE_STATIC_FUNCTION, Text)                                                  \
    X(Funcall, NODE_FUNCALL, None)                                                                 \
    X(IfFuncall, NODE_IF_FUNCALL, Node)                                                            \
    X(Parameter, NODE_PARAMETER, None)                                                             \
    X(PrivParameter, NODE_PRIV_PARAMETER, None)                                                    \
    X(Paramlist, NODE_PARAMLIST, None)                                                             \
    X(Reference, NODE_REFERENCE, None)                                                             \
    X(If, NODE_IF, Node)                                                                           \
    X(Return, NODE_RETURN, None)                                                                   \
    X(Loop, NODE_LOOP, None)                                                                       \
    X(Exit, NODE_EXIT, None)                                                                       \
    X(Break, NODE_BREAK, None)                                                                     \
    X(SequenceRecover, NODE_SEQUENCE_RECOVER, Node)                                                \
    X(ForIteration, NODE_FOR_ITERATION, Loop)                                                      \
    X(WhileIteration, NODE_WHILE_ITERATION, Loop)                                                  \
    X(SequenceRecoverUsing, NODE_SEQUENCE_RECOVER_USING, None)                                     \
    X(Class, NODE_CLASS, Text)                                                                     \
    X(StaticClass, NODE_STATIC_CLASS, Text)                                                        \
    X(BaseClass, NODE_BASE_CLASS, None)                                                            \
    X(ShareClass, NODE_SHARE_CLASS, None)                                                          \
    X(Objvar, NODE_OBJVAR, None)                                                                   \
    X(ObjvarAlias, NODE_OBJVAR_ALIAS, None)                                                        \
    X(ObjvarClassAlias, NODE_OBJVAR_CLASS_ALIAS, None)                                             \
    X(Classvar, NODE_CLASSVAR, None)                                                               \
    X(ClassvarAlias, NODE_CLASSVAR_ALIAS, None)                                                    \
    X(ClassvarClassAlias, NODE_CLASSVAR_CLASS_ALIAS, None)                                         \
    X(Method, NODE_METHOD, Text)                                                                   \
    X(Methdef, NODE_METHDEF, Text)                                                                 \
    X(StaticMethdef, NODE_STATIC_METHDEF, Text)                                                    \
    X(ClassMethdef, NODE_CLASS_METHDEF, Text)                                                      \
    X(StaticClassMethdef, NODE_STATIC_CLASS_METHDEF, Text)                                         \
    X(Message, NODE_MESSAGE, None)                                                                 \
    X(MessageAlias, NODE_MESSAGE_ALIAS, None)                                                      \
    X(MessageClassAlias, NODE_MESSAGE_CLASS_ALIAS, None)                                           \
    X(Classmethod, NODE_CLASSMETHOD, Text)                                                         \
    X(ClassMessageAlias, NODE_CLASS_MESSAGE_ALIAS, None)                                           \
    X(ClassMessageClassAlias, NODE_CLASS_MESSAGE_CLASS_ALIAS, None)                                \
    X(Export, NODE_EXPORT, None)                                                                   \
    X(Protected, NODE_PROTECTED, None)                                                             \
    X(Hidden, NODE_HIDDEN, None)                                                                   \
    X(Internal, NODE_INTERNAL, None)                                                               \
    X(Sendvar, NODE_SENDVAR, None)                                                                 \
    X(Sendmeth, NODE_SENDMETH, None)                                                               \
    X(Classpre, NODE_CLASSPRE, Node)                                                               \
    X(Fileid, NODE_FILEID, None)                                                                   \
    X(Handle, NODE_HANDLE, None)                                                                   \
    X(Const, NODE_CONST, None)                                                                     \
    X(Constname, NODE_CONSTNAME, None)

#define QORGRAPH_HPP_OPERATORS(X)                                                                  \
    X(Dollar, OP_DOLLAR)                                                                           \
    X(Modulo, OP_MODULO)                                                                           \
    X(Multiply, OP_MULTIPLY)                                                                       \
    X(Add, OP_ADD)                                                                                 \
    X(Subtract, OP_SUBTRACT)                                                                       \
    X(Divide, OP_DIVIDE)                                                                           \
    X(Less, OP_LESS)                                                                               \
    X(Greater, OP_GREATER)                                                                         \
    X(Power, OP_POWER)                                                                             \
    X(ExactEqual, OP_EXACT_EQUAL)                                                                  \
    X(And, OP_AND)                                                                                 \
    X(Or, OP_OR)                                                                                   \
    X(Not, OP_NOT)                                                                                 \
    X(Equal, OP_EQUAL)                                                                             \
    X(NotEqual, OP_NOT_EQUAL)                                                                      \
    X(LessEqual, OP_LESS_EQUAL)                                                                    \
    X(GreaterEqual, OP_GREATER_EQUAL)                                                              \
    X(UnaryPlus, OP_UNARY_PLUS)                                                                    \
    X(UnaryMinus, OP_UNARY_MINUS)

#define QORGRAPH_HPP_ENUMERATOR(name, code)            name = code,
#define QORGRAPH_HPP_CODE(name, code)                  code,
#define QORGRAPH_HPP_TYPE_ENUMERATOR(name, code, kind) name = code,
#define QORGRAPH_HPP_TYPE_CODE(name, code, kind)       code,
#define QORGRAPH_HPP_TYPE_KIND(name, code, kind)       ValueKind::kind,

// Node type codes, as NODETYPE gives them.
enum class NodeType : uint8_t { QORGRAPH_HPP_NODE_TYPES(QORGRAPH_HPP_TYPE_ENUMERATOR) };

// What a node type's value word holds.
enum class ValueKind : uint8_t {
    None,   // nothing the library reads
    Number, // a signed integer, truth value, operator code or declaration code
    Text,   // a zero-terminated text: a literal or a name
    Real,   // a REAL64 record
    Node,   // the index of another node of the graph
    Loop    // a loop record the graph owns
};

// Operator codes. The type is an int underneath, so any other code of the
// front end goes through as it is: Op{61}, or op_code(61). Codes without a
// name here are carried in OPERATOR nodes and never folded.
enum class Op : int { QORGRAPH_HPP_OPERATORS(QORGRAPH_HPP_ENUMERATOR) };

namespace detail {
constexpr int NAMED_TYPES[] = {QORGRAPH_HPP_NODE_TYPES(QORGRAPH_HPP_TYPE_CODE)};
constexpr ValueKind VALUE_KINDS[] = {QORGRAPH_HPP_NODE_TYPES(QORGRAPH_HPP_TYPE_KIND)};
constexpr int NAMED_OPS[] = {QORGRAPH_HPP_OPERATORS(QORGRAPH_HPP_CODE)};
constexpr int FOLDED_CODES[] = {QOR_BINARY_OPERATOR_CODES, QOR_UNARY_OPERATOR_CODES};

template <size_t N, size_t M>
constexpr bool EachIn(const int (&codes)[N], const int (&list)[M]) {
    for (const int code : codes) {
        bool found = false;
        for (const int other : list)
            found = found || other == code;
        if (!found)
            return false;
    }
    return true;
}
// NodeType holds every code below NODETYPE_COUNT, in code order, and no other.
constexpr bool TypesInCodeOrder() {
    int expected = 0;
    for (const int code : NAMED_TYPES) {
        if (code != expected++)
            return false;
    }
    return expected == NODETYPE_COUNT;
}
static_assert(TypesInCodeOrder(),
              "NodeType must name each code below NODETYPE_COUNT once, in code order");
// Op names each code the folders fold, and no other (each once: the codes
// are distinct in the C lists and the counts agree).
static_assert(EachIn(FOLDED_CODES, NAMED_OPS),
              "an operator code the folders fold has no name in Op");
static_assert(EachIn(NAMED_OPS, FOLDED_CODES), "Op names a code the folders do not fold");
static_assert(sizeof NAMED_OPS == sizeof FOLDED_CODES, "Op names a code twice");
} // namespace detail

#undef QORGRAPH_HPP_TYPE_KIND
#undef QORGRAPH_HPP_TYPE_CODE
#undef QORGRAPH_HPP_TYPE_ENUMERATOR
#undef QORGRAPH_HPP_CODE
#undef QORGRAPH_HPP_ENUMERATOR
#undef QORGRAPH_HPP_OPERATORS
#undef QORGRAPH_HPP_NODE_TYPES

constexpr Op op_code(int code) noexcept {
    return static_cast<Op>(code);
}
constexpr int code_of(Op op) noexcept {
    return static_cast<int>(op);
}

// What SnodeConst says of a constant list.
enum class ConstStatus : int {
    Accepted = SNODE_CONST_ACCEPTED,
    Partly = SNODE_CONST_PARTLY,
    Irreducible = SNODE_CONST_IRREDUCIBLE,
    TypeDiffers = SNODE_CONST_TYPE_DIFFERS
};

// The display name of `type`, static text; nullptr for a code outside 0..67
// (a record's type byte cast to NodeType may hold one), as SnodeType2String.
inline const char* type_name(NodeType type) noexcept {
    return SnodeType2String(static_cast<NODETYPE>(type));
}

// What the value word of a node of `type` holds; None for a code outside
// 0..67.
constexpr ValueKind value_kind(NodeType type) noexcept {
    return static_cast<size_t>(type) < sizeof detail::VALUE_KINDS / sizeof detail::VALUE_KINDS[0]
               ? detail::VALUE_KINDS[static_cast<size_t>(type)]
               : ValueKind::None;
}

// The library's version word.
inline unsigned long version() noexcept {
    return zm4GRAPHVersion();
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_CODES_HPP
