/*
 * Minimises a PLA's function: its listed cubes are copied, made into a CubeFunction by the rules
 * of the type, and handed to the whole-file engine, which fills the result's cover. The result is
 * cleared before anything can fail, so an outcome that is not done comes with an empty result.
 */
#include "engine/api/pla_function_access.h"
#include "engine/api/sum_of_products_access.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/cubes/unate_recursion.h"
#include "engine/whole_file/whole_file_minimisation.h"

namespace tarvolin {

static_assert(kMaxPlaFunctionInputs == kMaxRecursionInputs, "a PLA's function holds what the cube engine takes");

Outcome MinimisePla(const PlaFunction& function, SumOfProducts* result) {
    SumOfProductsAccess::Clear(result);
    // Start has not succeeded, or the function was moved from: the empty result counts as done.
    if (function.Outputs() == 0) return Outcome::Done();
    // The function is made from a copy of its cubes, which the rules of its
    // type take over.
    PlaListedSets listed;
    listed.Reset(PlaFunctionAccess::ShapeOf(function));
    const PlaListedSets* given = PlaFunctionAccess::Listed(function);
    if (given != nullptr &&
        (!listed.on.CopyFrom(given->on) || !listed.dc.CopyFrom(given->dc) || !listed.off.CopyFrom(given->off)))
        return Outcome::Short();
    PlaFunctionOptions options;
    options.maxComplementCubes = kMaxComplementCubes;
    options.onAndOffAreDontCares = true;
    CubeFunction f;
    Outcome made = MakePlaFunction(&listed, PlaFunctionAccess::TypeOf(function), options, &f);
    if (!made.IsDone()) return made;
    WholeFileCover* cover = SumOfProductsAccess::Refill(result);
    if (cover == nullptr) return Outcome::Short();
    made = MinimiseWholeFile(f, WholeFileOptions(), cover);
    // Refill has already attached the cover, so whatever the engine left in it is dropped here.
    if (!made.IsDone()) SumOfProductsAccess::Clear(result);
    return made;
}

}  // namespace tarvolin
