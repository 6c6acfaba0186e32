#ifndef TARVOLIN_ENGINE_CUBES_HEURISTIC_CONTEXT_H
#define TARVOLIN_ENGINE_CUBES_HEURISTIC_CONTEXT_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"

// What every step of the heuristic loop (expand, irredundant cover, reduce,
// the last try, the essential primes, the final raising and lowering)
// reads besides the cover it works on: the don't-cares, the primes set
// aside, the OFF-set when it was made, and the recursion's stack. Internal
// to engine/cubes. The context holds pointers; their owner (the loop)
// keeps them alive while a step runs.
//
// The steps keep one invariant for the cover F they change: F holds every
// ON pair that no don't-care or set-aside prime holds, and no OFF pair
// (F is a valid cover with the set-aside primes and the don't-cares), after
// every step, also when a step ends short of storage.
// The orders in which reduce takes the cubes:
//   kFallingWeight  by falling weight (cube_expand.h: the cubes that share
//                   most of their bits with others first), so that the
//                   large, central cubes give up what the others hold;
//   kFromHeaviest   the heaviest first, then the others by how few bits
//                   they differ in from it, a sweep outwards from it.
// Neither is better everywhere: of the shared files the first gives
// fewer products on some (Z9sym, sqr6), the second on others (alu4, intb).
enum class ReduceOrder : uint8_t { kFallingWeight, kFromHeaviest };

struct HeuristicContext {
    const CubeCover* dc = nullptr;          // the don't-cares (never null; may be empty)
    const CubeCover* essentials = nullptr;  // primes set aside, held like don't-cares (never null)
    const CubeCover* off = nullptr;         // the OFF-set, or null: raises are then checked by tautology
    CubeStack* stack = nullptr;
    ReduceOrder reduceOrder = ReduceOrder::kFallingWeight;  // ReduceCover's order

    // The parts "F without its cube skip, with the don't-cares and the
    // set-aside primes" (skip < 0: all of F), into parts[3]; returns 3.
    int32_t Parts(const CubeCover& f, int64_t skip, CoverPart* parts) const {
        parts[0] = CoverPart{&f, skip};
        parts[1] = CoverPart{dc, -1};
        parts[2] = CoverPart{essentials, -1};
        return 3;
    }
};

#endif
