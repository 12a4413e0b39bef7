// The runtime's constant-value objects as the folder uses them: the classes
// are the runtime's own (qorsrtl.h); the folder supplies each object's
// storage, uninitialised, in its own frame (ConStorage).
#ifndef QORGRAPH_FOLD_CONOBJECT_H
#define QORGRAPH_FOLD_CONOBJECT_H

#include "host/runtime.h"

#include <algorithm>
#include <cstddef>

// Room for an object of any of the classes, in the caller's frame.
struct ConStorage {
    alignas(std::max({alignof(ConUndefinedObject), alignof(ConLogicObject),
                      alignof(ConStringConstObject), alignof(ConNumericIntObject),
                      alignof(ConNumericFloatObject)})) unsigned char bytes
        [std::max({sizeof(ConUndefinedObject), sizeof(ConLogicObject), sizeof(ConStringConstObject),
                   sizeof(ConNumericIntObject), sizeof(ConNumericFloatObject)})];
};

#endif // QORGRAPH_FOLD_CONOBJECT_H
