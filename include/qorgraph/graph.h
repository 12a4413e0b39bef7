/*
 * qorgraph: graphs and nodes.
 *
 * A graph is one compiled unit's syntax: an array of fixed-size node records
 * addressed by index. Index 0 is the null node; a link that holds 0 points to
 * no node. Creating a node may move the array, so a front end that holds a
 * node's address across any call that creates nodes (constructors, cloning,
 * folding) must look the node up again by its index: graph->nodes[index].
 *
 * A graph owns its node array, its pragma vector and the loop records of its
 * FOR-ITERATION and WHILE-ITERATION nodes. It owns no text and no REAL64
 * record: constructors store the pointers they are given.
 */
#ifndef QORGRAPH_GRAPH_H
#define QORGRAPH_GRAPH_H

#include "api.h"

QOR_EXTERN_C_BEGIN

/* The front end's pragma vector; the library only carries the pointer. Its
   typedef PRAGMAVECTOR belongs to the front end's header (qorcfe.h): C99
   forbids a second typedef of the name, so this header names the tag alone. */
struct PRAGMAVECTOR;

/* Node type codes with the display names that SnodeType2String answers. */
typedef enum NODETYPE {
    NODE_UNDEFINED = 0,                  /* "UNDEFINED" */
    NODE_IDENTIFIER = 1,                 /* "IDENTIFIER" */
    NODE_INTEGER = 2,                    /* "INTEGER" */
    NODE_BOOLEAN = 3,                    /* "BOOLEAN" */
    NODE_NIL = 4,                        /* "NIL" */
    NODE_REAL = 5,                       /* "REAL" */
    NODE_STRING = 6,                     /* "STRING" */
    NODE_MACROSTRING = 7,                /* "MACROSTRING" */
    NODE_MACROVAR = 8,                   /* "MACROVAR" */
    NODE_MACROEXPRESSION = 9,            /* "MACROEXPRESSION" */
    NODE_VARDECL = 10,                   /* "VARDECL" */
    NODE_ARRAY = 11,                     /* "ARRAY" */
    NODE_LITARRAY = 12,                  /* "LITARRAY" */
    NODE_ARRAYREF = 13,                  /* "ARRAYREF" */
    NODE_EXPRESSION = 14,                /* "EXPRESSION" */
    NODE_OPERATOR = 15,                  /* "OPERATOR" */
    NODE_ALIAS = 16,                     /* "ALIAS" */
    NODE_NEW_WORKAREA = 17,              /* "NEW-WORKAREA" */
    NODE_CODEBLOCK = 18,                 /* "CODEBLOCK" */
    NODE_FUNCTION = 19,                  /* "FUNCTION" */
    NODE_STATIC_FUNCTION = 20,           /* "STATIC-FUNCTION" */
    NODE_FUNCALL = 21,                   /* "FUNCALL" */
    NODE_IF_FUNCALL = 22,                /* "IF-FUNCALL" */
    NODE_PARAMETER = 23,                 /* "PARAMETER" */
    NODE_PRIV_PARAMETER = 24,            /* "PRIV-PARAMETER" */
    NODE_PARAMLIST = 25,                 /* "PARAMLIST" */
    NODE_REFERENCE = 26,                 /* "REFERENCE" */
    NODE_IF = 27,                        /* "IF" */
    NODE_RETURN = 28,                    /* "RETURN" */
    NODE_LOOP = 29,                      /* "LOOP" */
    NODE_EXIT = 30,                      /* "EXIT" */
    NODE_BREAK = 31,                     /* "BREAK" */
    NODE_SEQUENCE_RECOVER = 32,          /* "SEQUENCE-RECOVER" */
    NODE_FOR_ITERATION = 33,             /* "FOR-ITERATION" */
    NODE_WHILE_ITERATION = 34,           /* "WHILE-ITERATION" */
    NODE_SEQUENCE_RECOVER_USING = 35,    /* "SEQUENCE-RECOVER-USING" */
    NODE_CLASS = 36,                     /* "CLASS" */
    NODE_STATIC_CLASS = 37,              /* "STATIC-CLASS" */
    NODE_BASE_CLASS = 38,                /* "BASE-CLASS" */
    NODE_SHARE_CLASS = 39,               /* "SHARE-CLASS" */
    NODE_OBJVAR = 40,                    /* "OBJVAR" */
    NODE_OBJVAR_ALIAS = 41,              /* "OBJVAR-ALIAS" */
    NODE_OBJVAR_CLASS_ALIAS = 42,        /* "OBJVAR-CLASS-ALIAS" */
    NODE_CLASSVAR = 43,                  /* "CLASSVAR" */
    NODE_CLASSVAR_ALIAS = 44,            /* "CLASSVAR-ALIAS" */
    NODE_CLASSVAR_CLASS_ALIAS = 45,      /* "CLASSVAR-CLASS-ALIAS" */
    NODE_METHOD = 46,                    /* "METHOD" */
    NODE_METHDEF = 47,                   /* "METHDEF" */
    NODE_STATIC_METHDEF = 48,            /* "STATIC-METHDEF" */
    NODE_CLASS_METHDEF = 49,             /* "CLASS-METHDEF" */
    NODE_STATIC_CLASS_METHDEF = 50,      /* "STATIC-CLASS-METHDEF" */
    NODE_MESSAGE = 51,                   /* "MESSAGE" */
    NODE_MESSAGE_ALIAS = 52,             /* "MESSAGE-ALIAS" */
    NODE_MESSAGE_CLASS_ALIAS = 53,       /* "MESSAGE-CLASS-ALIAS" */
    NODE_CLASSMETHOD = 54,               /* "CLASSMETHOD" */
    NODE_CLASS_MESSAGE_ALIAS = 55,       /* "CLASS-MESSAGE-ALIAS" */
    NODE_CLASS_MESSAGE_CLASS_ALIAS = 56, /* "CLASS-MESSAGE-CLASS-ALIAS" */
    NODE_EXPORT = 57,                    /* "EXPORT" */
    NODE_PROTECTED = 58,                 /* "PROTECTED" */
    NODE_HIDDEN = 59,                    /* "HIDDEN" */
    NODE_INTERNAL = 60,                  /* "INTERNAL" */
    NODE_SENDVAR = 61,                   /* "SENDVAR" */
    NODE_SENDMETH = 62,                  /* "SENDMETH" */
    NODE_CLASSPRE = 63,                  /* "CLASSPRE" */
    NODE_FILEID = 64,                    /* "FILEID" */
    NODE_HANDLE = 65,                    /* "HANDLE" */
    NODE_CONST = 66,                     /* "CONST" */
    NODE_CONSTNAME = 67                  /* "CONSTNAME" */
} NODETYPE;

/* Number of node type codes (0 to 67). */
#define NODETYPE_COUNT 68

/* Flag-word bits the library sets and tests. The other bits are the front
   end's, but they count in the folding gate: BuildBinaryOperation folds only
   when the AND of its operands' flag words is exactly SNODE_CONSTANT (a
   further bit set in both operands keeps the operation unfolded; one set in
   only one of them does not), and BuildUnaryOperation only when its
   operand's flag word is exactly SNODE_CONSTANT. A folded node's flag word is
   exactly SNODE_CONSTANT. */
#define SNODE_CONSTANT 0x10000u    /* a constant the folders may evaluate */
#define SNODE_MARKED   0x20000000u /* set by the symbol table's marking */

/* A real-number constant: 12 bytes, no padding (pooled by its byte image). */
#pragma pack(push, 4)
typedef struct REAL64 {
    double value;     /* the number */
    int16_t digits;   /* integer-digit count; negative when none is set */
    int16_t decimals; /* decimal places */
} REAL64;
#pragma pack(pop)

/* The loop record owned by a FOR-ITERATION or WHILE-ITERATION node: five
   node indices, all 0 when the node is made; the front end fills them. */
typedef struct _siter {
    uint32_t extra;
    uint32_t init;
    uint32_t test;
    uint32_t step;
    uint32_t body;
} _siter;

/* A node record: 36 bytes where pointers are 32 bits wide; where they are
   64 bits, the value word is pointer-sized and the record is 40 bytes. */
typedef struct _snode {
    intptr_t value;  /* by type: text, integer, truth value, REAL64*, operator code,
                        node index or _siter* */
    uint32_t spare;  /* never read by the library; 0 in every record it hands out */
    uint32_t next;   /* next member of a list; 0 = none */
    uint32_t left;   /* first child; 0 = none */
    uint32_t right;  /* second child; 0 = none */
    uint32_t flags;  /* SNODE_CONSTANT, SNODE_MARKED and the front end's bits */
    uint16_t line;   /* source line, cut to 16 bits */
    uint8_t type;    /* a NODETYPE code */
    uint8_t ext8;    /* front-end byte: 0 when made, copied by cloning */
    uint16_t ext16a; /* front-end word: as ext8 */
    uint16_t ext16b; /* front-end word: as ext8 */
    uint32_t origin; /* value-origin word: 0 when made, copied by cloning */
} _snode;

/* A graph. Between operations 1 <= count <= maxindex = capacity - 1. */
typedef struct _sgraph {
    _snode* nodes;                /* the node array; moves when it grows */
    uint32_t start;               /* start mark, 1; shown by the dump */
    uint32_t maxindex;            /* capacity - 1; bounds the link operations' checks */
    uint32_t count;               /* nodes in use, node 0 included; the next index handed out */
    uint32_t capacity;            /* records the array has room for */
    struct PRAGMAVECTOR* pragmas; /* the front end's pragma vector */
} _sgraph;

/* ---- safe idioms: header-only helpers, not exports ---------------------

   Each reaches its node through the graph and the index at the moment of the
   call, so no pointer into the array is kept across a call that creates
   nodes and may move it. Write `SnodeMarkConstant(graph, one)`, not
   `_snode* p = &graph->nodes[one]` kept and written after a constructor. */

/* Sets `bits` in the flag word of node `node`; the other bits stay. */
static inline void SnodeAddFlags(_sgraph* graph, unsigned long node, uint32_t bits) {
    graph->nodes[node].flags |= bits;
}

/* Lets literal `node` take part in folding: sets its constant flag. */
static inline void SnodeMarkConstant(_sgraph* graph, unsigned long node) {
    SnodeAddFlags(graph, node, SNODE_CONSTANT);
}

/* The node type code of node `node`, read now. */
static inline NODETYPE SnodeTypeOf(const _sgraph* graph, unsigned long node) {
#ifdef __cplusplus
    return static_cast<NODETYPE>(graph->nodes[node].type);
#else
    return (NODETYPE)graph->nodes[node].type;
#endif
}

/* The value word of node `node`, read now. */
static inline intptr_t SnodeValueOf(const _sgraph* graph, unsigned long node) {
    return graph->nodes[node].value;
}

/* ---- graph container -------------------------------------------------- */

/* A new, empty graph with room for `capacity` records (below 2 counts as 2).
   Node 0 exists and is UNDEFINED. The caller releases it with SgraphDelete. */
QOR_API _sgraph* QOR_CALL Sgraph(unsigned int capacity);

/* A new node of type `type` (its low 8 bits) at source line `line` (its low
   16 bits); every other field 0. Answers its index, never 0. May move the array. */
QOR_API unsigned long QOR_CALL Snode(_sgraph* graph, int type, int line);

/* Empties the graph for the next unit: releases loop records, clears the nodes
   in use; the next node is 1 again and the array keeps its capacity. */
QOR_API void QOR_CALL SgraphReset(_sgraph* graph);

/* Releases the graph, its array, pragma vector and loop records; not the
   texts or REAL64 records its nodes point to. `graph` is invalid afterwards. */
QOR_API void QOR_CALL SgraphDelete(_sgraph* graph);

/* The library's version: the major version in the top byte, the minor
   version in the next, the build in the low 16 bits. Exported as _zm4GRAPHVersion@0 on Windows
   (stdcall), as zm4GRAPHVersion on ELF. */
QOR_API unsigned long QOR_STDCALL zm4GRAPHVersion(void);

/* Prints the graph on standard output, one line per node in index order. */
QOR_API void QOR_CALL SgraphPrint(_sgraph* graph);

/* Copies the sub-graph hanging from `node` of `source` (links, node indices in
   value words and loop records, and the rest of its next-list) into `target`,
   which may be `source`. Texts and REAL64 records are shared. Answers the
   copy's index in `target`, or 0 when `node` is 0. */
QOR_API unsigned long QOR_CALL SgraphClone(_sgraph* source, unsigned long node, _sgraph* target);

/* ---- nodes ------------------------------------------------------------- */

/* The display name of `type` (its low 8 bits), or NULL for a code outside
   0..67. The text is static: neither change nor free it. */
QOR_API char* QOR_CALL SnodeType2String(NODETYPE type);

/* Typed constructors. Each makes one node of its type through Snode and
   answers its index (the array may move). A pointer argument is stored in the
   value word as it is: never copied, owned or freed; the caller keeps it alive
   as long as the graph. None sets the constant flag: the front end sets
   SNODE_CONSTANT on the literals that are to take part in folding. */

/* IDENTIFIER whose value word is `name`. */
QOR_API unsigned long QOR_CALL SnodeIdentifier(_sgraph* graph, const char* name, int line);
/* INTEGER whose value word is the signed 32-bit `value`. */
QOR_API unsigned long QOR_CALL SnodeInteger(_sgraph* graph, int value, int line);
/* BOOLEAN whose value word is the truth value `value`, stored unchanged. */
QOR_API unsigned long QOR_CALL SnodeBoolean(_sgraph* graph, int value, int line);
/* NIL, value word 0. */
QOR_API unsigned long QOR_CALL SnodeNil(_sgraph* graph, int line);
/* REAL pointing at the caller's record `value` (borrowed). */
QOR_API unsigned long QOR_CALL SnodeReal(_sgraph* graph, REAL64* value, int line);
/* STRING holding the caller's `text`, converted in place first: OEM to ANSI
   when option 37 is set, then ANSI to OEM when option 38 is set. The buffer
   is changed and the node shares it. While either option is set, `text` must
   be the caller's own buffer: not a copy a pool holds (what MPAlloc,
   MemPoolGet or AslPoolGet answered, the text of a folded STRING node),
   which other nodes share and the pool finds by the bytes it would no longer
   hold, and not a display name of SnodeType2String, which is static. The
   checked build reports either. */
QOR_API unsigned long QOR_CALL SnodeString(_sgraph* graph, char* text, int line);
/* MACROSTRING holding `text`, converted in place as by SnodeString, and under
   the same rule: the caller's own buffer while a conversion option is set. */
QOR_API unsigned long QOR_CALL SnodeMacroString(_sgraph* graph, char* text, int line);
/* MACROVAR named `name`. */
QOR_API unsigned long QOR_CALL SnodeMacroVar(_sgraph* graph, const char* name, int line);
/* ARRAY named `name`. */
QOR_API unsigned long QOR_CALL SnodeArray(_sgraph* graph, const char* name, int line);
/* EXPRESSION whose value word is the index `node` of the expression (not checked). */
QOR_API unsigned long QOR_CALL SnodeExpression(_sgraph* graph, unsigned long node, int line);
/* OPERATOR with operator code `op` and no children yet (see qorgraph/fold.h). */
QOR_API unsigned long QOR_CALL SnodeOperator(_sgraph* graph, int op, int line);
/* FUNCTION named `name`. */
QOR_API unsigned long QOR_CALL SnodeFunction(_sgraph* graph, const char* name, int line);
/* STATIC-FUNCTION named `name`. */
QOR_API unsigned long QOR_CALL SnodeStaticFunction(_sgraph* graph, const char* name, int line);
/* FOR-ITERATION with a zeroed _siter loop record that the graph owns and
   releases on reset or deletion; the front end fills its indices in place. */
QOR_API unsigned long QOR_CALL SnodeFor(_sgraph* graph, int line);
/* WHILE-ITERATION with its own zeroed loop record, as SnodeFor. */
QOR_API unsigned long QOR_CALL SnodeWhile(_sgraph* graph, int line);
/* CLASS named `name`. */
QOR_API unsigned long QOR_CALL SnodeClass(_sgraph* graph, const char* name, int line);
/* STATIC-CLASS named `name`. */
QOR_API unsigned long QOR_CALL SnodeStaticClass(_sgraph* graph, const char* name, int line);
/* BASE-CLASS, value word 0. */
QOR_API unsigned long QOR_CALL SnodeBaseClass(_sgraph* graph, int line);
/* SHARE-CLASS, value word 0. */
QOR_API unsigned long QOR_CALL SnodeShareClass(_sgraph* graph, int line);
/* METHDEF (a method definition) named `name`. */
QOR_API unsigned long QOR_CALL SnodeMethod(_sgraph* graph, const char* name, int line);
/* STATIC-METHDEF named `name`. */
QOR_API unsigned long QOR_CALL SnodeStaticMethod(_sgraph* graph, const char* name, int line);
/* CLASS-METHDEF named `name`. */
QOR_API unsigned long QOR_CALL SnodeClassMethod(_sgraph* graph, const char* name, int line);
/* STATIC-CLASS-METHDEF named `name`. */
QOR_API unsigned long QOR_CALL SnodeStaticClassMethod(_sgraph* graph, const char* name, int line);
/* SENDVAR, value word 0. */
QOR_API unsigned long QOR_CALL SnodeSendVar(_sgraph* graph, int line);
/* SENDMETH, value word 0. */
QOR_API unsigned long QOR_CALL SnodeSendMeth(_sgraph* graph, int line);

/* Linking. A node index is accepted from 1 to maxindex (the capacity, not the
   count of nodes in use). A refused call answers 0 and changes nothing; the
   values stored are not checked (0 clears a link). Chains must stay free of
   cycles: the library does not detect them. */

/* Sets `node`'s next link; answers `node`, or 0 when `node` is refused. */
QOR_API unsigned long QOR_CALL SnodeSetNext(_sgraph* graph, unsigned long node, unsigned long next);
/* Sets `node`'s left child; answers `node`, or 0. */
QOR_API unsigned long QOR_CALL SnodeSetLeft(_sgraph* graph, unsigned long node, unsigned long left);
/* Sets `node`'s right child; answers `node`, or 0. */
QOR_API unsigned long QOR_CALL SnodeSetRight(_sgraph* graph, unsigned long node,
                                             unsigned long right);
/* Sets both children of `node`, left first; answers `node`, or 0. */
QOR_API unsigned long QOR_CALL SnodeSetLeftRight(_sgraph* graph, unsigned long node,
                                                 unsigned long left, unsigned long right);
/* Links `node` behind the last member of the next chain that starts at
   `list` (a walk as long as the chain); `node` keeps its own links. Answers
   `list`, or 0 when either index is refused. */
QOR_API unsigned long QOR_CALL SnodeAppendNext(_sgraph* graph, unsigned long list,
                                               unsigned long node);
/* As SnodeAppendNext, along the left links. */
QOR_API unsigned long QOR_CALL SnodeAppendLeft(_sgraph* graph, unsigned long list,
                                               unsigned long node);

QOR_EXTERN_C_END

#endif /* QORGRAPH_GRAPH_H */
