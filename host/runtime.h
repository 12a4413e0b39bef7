// The runtime's constant objects, as the library imports them from its host:
// the folder reaches the runtime only through this header, so that what the
// library takes from the runtime is found in one place.
#ifndef QORGRAPH_HOST_RUNTIME_H
#define QORGRAPH_HOST_RUNTIME_H

#include <qorsrtl.h>

#endif // QORGRAPH_HOST_RUNTIME_H
