// The front end's stand-in: a settable option table and a minimal pragma vector.
#include "qorcfe.h"

#include <map>
#include <vector>

struct PRAGMAVECTOR {
    unsigned long capacity;
    std::vector<void*> entries;
};

namespace {

std::map<int, int>& Options() {
    static std::map<int, int> options;
    return options;
}

long vectorsInUse = 0;

} // namespace

extern "C" {

int OptionIsSet(int option) {
    auto found = Options().find(option);
    return found == Options().end() ? 0 : found->second;
}

void QorcfeSetOption(int option, int value) {
    Options()[option] = value;
}

PRAGMAVECTOR* PragmaVectorNew(unsigned long capacity) {
    auto* vector = new PRAGMAVECTOR{capacity, {}};
    vector->entries.reserve(capacity);
    ++vectorsInUse;
    return vector;
}

void PragmaVectorReset(PRAGMAVECTOR* vector) {
    if (vector != nullptr)
        vector->entries.clear();
}

void PragmaVectorDelete(PRAGMAVECTOR* vector) {
    if (vector == nullptr)
        return;
    --vectorsInUse;
    delete vector;
}

unsigned long QorcfePragmaVectorCapacity(const PRAGMAVECTOR* vector) {
    return vector->capacity;
}

long QorcfePragmaVectorsInUse(void) {
    return vectorsInUse;
}

} // extern "C"
