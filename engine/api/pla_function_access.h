#ifndef TARVOLIN_ENGINE_API_PLA_FUNCTION_ACCESS_H
#define TARVOLIN_ENGINE_API_PLA_FUNCTION_ACCESS_H

#include <cstdint>
#include <memory>

#include "engine/whole_file/pla_function.h"
#include "tarvolin/minimise.h"

namespace tarvolin {

// What a PlaFunction holds once a cube is added: its cubes by the set
// they give, as the companion lists a file's (PlaListedSets, input v of
// the covers the v-th from the right of an input part).
struct PlaFunction::Storage {
    PlaListedSets listed;
    int64_t cubes = 0;                   // the cubes added, those that give nothing too
    std::unique_ptr<uint64_t[]> scratch;  // AddCube: three cubes' words
};

// Reads and codes a PlaFunction for its implementation and the
// minimisation.
class PlaFunctionAccess {
public:
    // The type as PlaFunction keeps it: one bit per set it gives.
    static uint8_t Code(const PlaType& type) {
        return static_cast<uint8_t>((type.listsOn ? 1 : 0) | (type.listsDc ? 2 : 0) | (type.listsOff ? 4 : 0));
    }
    static PlaType TypeOf(const PlaFunction& function) {
        PlaType type;
        type.listsOn = (function.type_ & 1) != 0;
        type.listsDc = (function.type_ & 2) != 0;
        type.listsOff = (function.type_ & 4) != 0;
        return type;
    }
    // The shape of the function's cubes (of one output at least).
    static CubeShape ShapeOf(const PlaFunction& function) {
        return CubeShape::Make(function.inputs_, function.outputs_ > 0 ? function.outputs_ : 1);
    }
    // The cubes listed, or null when none was added.
    static const PlaListedSets* Listed(const PlaFunction& function) {
        return function.storage_ != nullptr ? &function.storage_->listed : nullptr;
    }
};

}  // namespace tarvolin

#endif
