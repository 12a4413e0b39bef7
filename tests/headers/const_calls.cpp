// A C++ front end passes string literals and const texts where the library
// only reads them; the texts the string constructors convert in place stay
// writable. Compiled only: the calls are never run.
#include <qorgraph.h>

#include <type_traits>

using NameConstructor = unsigned long(QOR_CALL*)(_sgraph*, const char*, int);
using TextConstructor = unsigned long(QOR_CALL*)(_sgraph*, char*, int);

static_assert(std::is_same<decltype(&SnodeIdentifier), NameConstructor>::value, "");
static_assert(std::is_same<decltype(&SnodeStaticClassMethod), NameConstructor>::value, "");
static_assert(std::is_same<decltype(&SnodeString), TextConstructor>::value,
              "the string constructors convert the caller's text in place");
static_assert(std::is_same<decltype(&SnodeMacroString), TextConstructor>::value,
              "the string constructors convert the caller's text in place");

unsigned long CallWithLiterals(_sgraph* graph) {
    const char* name = "name";
    unsigned long node = SnodeIdentifier(graph, "IDENT", 1);
    node += SnodeMacroVar(graph, name, 1) + SnodeArray(graph, name, 1);
    node += SnodeFunction(graph, name, 1) + SnodeStaticFunction(graph, name, 1);
    node += SnodeClass(graph, name, 1) + SnodeStaticClass(graph, name, 1);
    node += SnodeMethod(graph, name, 1) + SnodeStaticMethod(graph, name, 1);
    node += SnodeClassMethod(graph, name, 1) + SnodeStaticClassMethod(graph, name, 1);
    return node;
}

// The pool functions only read `data`.
const char* CallPoolWithConst() {
    const char* text = "pooled";
    const char* copy = MPAlloc(text, 7);
    return copy == MemPoolGet(text, 7) ? copy : nullptr;
}
