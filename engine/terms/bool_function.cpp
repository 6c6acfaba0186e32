/*
 * Doubles in unsigned arithmetic, where wrapping is defined, and destroys a function's bit arrays.
 */
#include "engine/terms/bool_function.h"

int32_t PowerOfTwo(int32_t n) {
    uint32_t value = 1;
    for (int32_t i = 0; i < n && value != 0; ++i) value <<= 1;
    return static_cast<int32_t>(value);
}

void ReleaseFunction(BoolFunction* f) {
    f->careMask.Destroy();
    f->values.Destroy();
}
