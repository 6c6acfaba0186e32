/*
 * Copies the tabular engine's products, each a mask and bits, into cubes in the same order, with
 * their bound and what weakened them.
 */
#include "engine/whole_file/whole_file_cover.h"

bool TakeTabularCover(const MultiOutputCover& from, WholeFileCover* into) {
    CubeShape s = CubeShape::Make(from.InputCount(), from.OutputCount() > 0 ? from.OutputCount() : 1);
    into->Reset(s);
    into->engine = WholeFileEngine::kTabular;
    if (!into->products.Reserve(from.ProductCount())) return false;
    for (int32_t p = 0; p < from.ProductCount(); ++p) {
        uint64_t* c = into->products.AppendZero();  // within the room reserved
        if (c == nullptr) return false;
        uint32_t mask = from.Mask(p), bits = from.Bits(p);
        // With mask 101 and bits 001 in binary, variables 0, 1 and 2 get 2, 3 and 1: a variable
        // outside the mask takes 3 whatever its bit.
        for (int32_t v = 0; v < s.inputs; ++v)
            cube::SetInput(c, v, ((mask >> v) & 1u) == 0 ? 3u : ((bits >> v) & 1u) != 0 ? 2u : 1u);
        for (int32_t k = 0; k < from.OutputCount(); ++k)
            if (from.Serves(p, k)) cube::SetOutput(s, c, k);
    }
    into->lowerBound = from.LowerBound();
    into->weakenedBy = from.WeakenedBy();
    return true;
}
