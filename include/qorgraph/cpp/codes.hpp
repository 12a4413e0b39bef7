/* qorgraph/cpp/codes.hpp: node types, operator codes, constant list status (part of qorgraph.hpp). */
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
// name here stops this header from compiling.
#define QORGRAPH_HPP_NODE_TYPES(X)                                                                 \
    X(Undefined, NODE_UNDEFINED)                                                                   \
    X(Identifier, NODE_IDENTIFIER)                                                                 \
    X(Integer, NODE_INTEGER)                                                                       \
    X(Boolean, NODE_BOOLEAN)                                                                       \
    X(Nil, NODE_NIL)                                                                               \
    X(Real, NODE_REAL)                                                                             \
    X(String, NODE_STRING)                                                                         \
    X(Macrostring, NODE_MACROSTRING)                                                               \
    X(Macrovar, NODE_MACROVAR)                                                                     \
    X(Macroexpression, NODE_MACROEXPRESSION)                                                       \
    X(Vardecl, NODE_VARDECL)                                                                       \
    X(Array, NODE_ARRAY)                                                                           \
    X(Litarray, NODE_LITARRAY)                                                                     \
    X(Arrayref, NODE_ARRAYREF)                                                                     \
    X(Expression, NODE_EXPRESSION)                                                                 \
    X(Operator, NODE_OPERATOR)                                                                     \
    X(Alias, NODE_ALIAS)                                                                           \
    X(NewWorkarea, NODE_NEW_WORKAREA)                                                              \
    X(Codeblock, NODE_CODEBLOCK)                                                                   \
    X(Function, NODE_FUNCTION)                                                                     \
    X(StaticFunction, NODE_STATIC_FUNCTION)                                                        \
    X(Funcall, NODE_FUNCALL)                                                                       \
    X(IfFuncall, NODE_IF_FUNCALL)                                                                  \
    X(Parameter, NODE_PARAMETER)                                                                   \
    X(PrivParameter, NODE_PRIV_PARAMETER)                                                          \
    X(Paramlist, NODE_PARAMLIST)                                                                   \
    X(Reference, NODE_REFERENCE)                                                                   \
    X(If, NODE_IF)                                                                                 \
    X(Return, NODE_RETURN)                                                                         \
    X(Loop, NODE_LOOP)                                                                             \
    X(Exit, NODE_EXIT)                                                                             \
    X(Break, NODE_BREAK)                                                                           \
    X(SequenceRecover, NODE_SEQUENCE_RECOVER)                                                      \
    X(ForIteration, NODE_FOR_ITERATION)                                                            \
    X(WhileIteration, NODE_WHILE_ITERATION)                                                        \
    X(SequenceRecoverUsing, NODE_SEQUENCE_RECOVER_USING)                                           \
    X(Class, NODE_CLASS)                                                                           \
    X(StaticClass, NODE_STATIC_CLASS)                                                              \
    X(BaseClass, NODE_BASE_CLASS)                                                                  \
    X(ShareClass, NODE_SHARE_CLASS)                                                                \
    X(Objvar, NODE_OBJVAR)                                                                         \
    X(ObjvarAlias, NODE_OBJVAR_ALIAS)                                                              \
    X(ObjvarClassAlias, NODE_OBJVAR_CLASS_ALIAS)                                                   \
    X(Classvar, NODE_CLASSVAR)                                                                     \
    X(ClassvarAlias, NODE_CLASSVAR_ALIAS)                                                          \
    X(ClassvarClassAlias, NODE_CLASSVAR_CLASS_ALIAS)                                               \
    X(Method, NODE_METHOD)                                                                         \
    X(Methdef, NODE_METHDEF)                                                                       \
    X(StaticMethdef, NODE_STATIC_METHDEF)                                                          \
    X(ClassMethdef, NODE_CLASS_METHDEF)                                                            \
    X(StaticClassMethdef, NODE_STATIC_CLASS_METHDEF)                                               \
    X(Message, NODE_MESSAGE)                                                                       \
    X(MessageAlias, NODE_MESSAGE_ALIAS)                                                            \
    X(MessageClassAlias, NODE_MESSAGE_CLASS_ALIAS)                                                 \
    X(Classmethod, NODE_CLASSMETHOD)                                                               \
    X(ClassMessageAlias, NODE_CLASS_MESSAGE_ALIAS)                                                 \
    X(ClassMessageClassAlias, NODE_CLASS_MESSAGE_CLASS_ALIAS)                                      \
    X(Export, NODE_EXPORT)                                                                         \
    X(Protected, NODE_PROTECTED)                                                                   \
    X(Hidden, NODE_HIDDEN)                                                                         \
    X(Internal, NODE_INTERNAL)                                                                     \
    X(Sendvar, NODE_SENDVAR)                                                                       \
    X(Sendmeth, NODE_SENDMETH)                                                                     \
    X(Classpre, NODE_CLASSPRE)                                                                     \
    X(Fileid, NODE_FILEID)                                                                         \
    X(Handle, NODE_HANDLE)                                                                         \
    X(Const, NODE_CONST)                                                                           \
    X(Constname, NODE_CONSTNAME)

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

#define QORGRAPH_HPP_ENUMERATOR(name, code) name = code,
#define QORGRAPH_HPP_CODE(name, code)       code,

// Node type codes, as NODETYPE gives them.
enum class NodeType : uint8_t { QORGRAPH_HPP_NODE_TYPES(QORGRAPH_HPP_ENUMERATOR) };

// Operator codes. The type is an int underneath, so any other code of the
// front end goes through as it is: Op{61}, or op_code(61). Codes without a
// name here are carried in OPERATOR nodes and never folded.
enum class Op : int { QORGRAPH_HPP_OPERATORS(QORGRAPH_HPP_ENUMERATOR) };

namespace detail {
constexpr int NAMED_TYPES[] = {QORGRAPH_HPP_NODE_TYPES(QORGRAPH_HPP_CODE)};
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

// The library's version word.
inline unsigned long version() noexcept {
    return zm4GRAPHVersion();
}

} // namespace qorgraph

#endif // QORGRAPH_CPP_CODES_HPP
