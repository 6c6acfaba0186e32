// The whole-file minimisation, as a sequence of named steps:
//   Choose     the ways to try (ChooseEngines), of those the options allow;
//   ByProgramsCubes  for one output as the program does it, where chosen:
//              its primes from cubes and the program's search, kept where
//              the search ends well within its budget;
//   ByExactCubes  where chosen first (cubesFirst): the exact minimisation
//              on cubes, the tabular ways following where it cannot be
//              taken;
//   ByTables   the truth tables of the outputs, then the program's chain
//              and the tabular engine, as chosen, the first that ends;
//   ByCubes    the cube engine, when no other way gave a cover: its exact
//              minimisation where chosen and not tried yet (which ends in
//              its heuristic loop's cover where it cannot be taken), else
//              its heuristic loop; the tables are freed before it starts.
#include "engine/whole_file/whole_file_minimisation.h"

#include <memory>

#include "engine/cover/cover_search.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/cubes/exact_cube_minimisation.h"
#include "engine/multi_output/joint_minimisation.h"
#include "engine/multi_output/minimise_outputs.h"
#include "engine/terms/bool_function.h"
#include "engine/whole_file/engine_choice.h"
#include "engine/whole_file/truth_tables.h"

using tarvolin::Outcome;

namespace {

// The tabular ways chosen, the first that gives a cover; the outcome of
// the last one tried when none does (the tables' own when they cannot be
// made). Each way tried is added to *tried.
Outcome ByTables(const CubeFunction& function, const EngineChoice& choice, const WholeFileOptions& options,
                 uint8_t* tried, WholeFileCover* cover) {
    std::unique_ptr<BoolFunction[]> tables;
    Outcome outcome = MakeTruthTables(function, &tables);
    if (!outcome.IsDone()) {
        *tried |= choice.programsChain ? kProgramsChainWay : kTabularWay;
        return outcome;
    }
    MultiOutputCover found;
    if (choice.programsChain) {
        *tried |= kProgramsChainWay;
        outcome = MinimiseAsTheProgram(tables[0], kCoverWorkBudget, options.programChainTerms, &found);
    }
    if ((!choice.programsChain || !outcome.IsDone()) && choice.tabular) {
        // One output as the program does it has the program's budget.
        *tried |= kTabularWay;
        int64_t budget = options.asTheProgram ? kCoverWorkBudget : kMultiOutputWorkBudget;
        outcome = MinimiseJointly(tables.get(), function.Shape().outputs, budget, &found);
    }
    tables.reset();
    if (outcome.IsDone() && !TakeTabularCover(found, cover)) outcome = Outcome::Short();
    return outcome;
}

// The one output's primes from cubes, searched as the program searches its
// chart (its tuning and tie rule, rows in its row order), so that a
// search that ends gives the program's cover; its budget 1 /
// kProgramsCubesWorkShare of the program's (see engine_choice.h). False
// where it gave nothing (storage, a limit, a search stopped at that
// budget or weakened for want of storage: the next way is tried), *cover
// then in no set state.
bool ByProgramsCubes(const CubeFunction& function, WholeFileCover* cover) {
    CubeExactOptions options;
    options.workBudget = kCoverWorkBudget / kProgramsCubesWorkShare;
    options.search = CoverSearchOptions();
    options.heuristicWhereShort = false;
    CubeExactMinimisation m;
    if (!MinimiseCubesExactly(function, options, &m).IsDone() || m.searchStopped || m.searchWeakened) return false;
    cover->products.Swap(m.cover);
    cover->lowerBound = cover->products.Count();  // the program's bound of a search that ended
    cover->engine = WholeFileEngine::kExactCubes;
    return true;
}

// The exact minimisation on cubes with the whole-file search. Where it
// cannot be taken: with heuristicWhereShort, the heuristic's cover and
// *fellBackFor why (Done() where the exact way gave the cover); without,
// that outcome returned and *cover in no set state.
Outcome ByExactCubes(const CubeFunction& function, bool heuristicWhereShort, WholeFileCover* cover,
                     Outcome* fellBackFor) {
    CubeExactOptions options;
    options.workBudget = kMultiOutputWorkBudget;
    options.search = WholeFileSearchOptions(function.Shape().outputs);
    options.heuristicWhereShort = heuristicWhereShort;
    CubeExactMinimisation m;
    Outcome outcome = MinimiseCubesExactly(function, options, &m);
    if (!outcome.IsDone()) return outcome;
    cover->products.Swap(m.cover);
    cover->lowerBound = m.lowerBound;
    cover->engine = m.heuristicCover ? WholeFileEngine::kCubes : WholeFileEngine::kExactCubes;
    *fellBackFor = m.fellBackFor;
    // A search weakened by a shortage is told as the tabular engine's is
    // (joint_minimisation.h), for several outputs.
    if (m.searchWeakened && function.Shape().outputs > 1) *fellBackFor = Outcome::Short();
    return Outcome::Done();
}

Outcome ByCubes(const CubeFunction& function, WholeFileCover* cover) {
    CubeMinimisation m;
    Outcome outcome = MinimiseCubes(function, CubeMinimisationOptions(), &m);
    if (!outcome.IsDone()) return outcome;
    cover->products.Swap(m.cover);
    cover->lowerBound = m.lowerBound;
    cover->engine = WholeFileEngine::kCubes;
    return Outcome::Done();
}

// What weakened a cover made after two ways fell short: a shortage
// wherever one was met (so that the cover says so), else the first way's
// limit, else the second's.
Outcome Weakened(Outcome first, Outcome second) {
    if (first.IsShort() || second.IsShort()) return Outcome::Short();
    return first.IsDone() ? second : first;
}

}  // namespace

Outcome MinimiseWholeFile(const CubeFunction& function, const WholeFileOptions& options, WholeFileCover* cover) {
    cover->Reset(function.Shape());
    EngineChoice choice = ChooseEngines(function, options.asTheProgram, options.programChainTerms);
    choice.programsCubes = choice.programsCubes && (options.ways & kProgramsCubesWay) != 0;
    choice.programsChain = choice.programsChain && (options.ways & kProgramsChainWay) != 0;
    choice.tabular = choice.tabular && (options.ways & kTabularWay) != 0;
    choice.exactCubes = choice.exactCubes && (options.ways & kExactCubesWay) != 0;
    uint8_t tried = 0;
    if (choice.programsCubes) {
        // A way that ends short of the program's cover leaves no mark: the
        // next ways give the same cover.
        tried |= kProgramsCubesWay;
        if (ByProgramsCubes(function, cover)) {
            cover->waysTried = tried;
            return Outcome::Done();
        }
        cover->Reset(function.Shape());
    }
    // What kept the ways tried from their own cover, in order.
    Outcome weakened = Outcome::Done();
    Outcome fellBackFor = Outcome::Done();
    bool tables = choice.programsChain || choice.tabular;
    if (choice.exactCubes && choice.cubesFirst) {
        // The tabular engine follows where the exact way cannot be taken.
        tried |= kExactCubesWay;
        Outcome exact = ByExactCubes(function, !tables, cover, &fellBackFor);
        if (exact.IsDone()) {
            cover->weakenedBy = fellBackFor;
            cover->waysTried = tried;
            return exact;
        }
        if (!tables) {
            // Not even the heuristic's cover.
            cover->Reset(function.Shape());
            cover->products.Release();
            cover->waysTried = tried;
            return exact;
        }
        weakened = exact;
        cover->Reset(function.Shape());
    }
    if (tables) {
        Outcome tabular = ByTables(function, choice, options, &tried, cover);
        cover->waysTried = tried;
        if (tabular.IsDone()) {
            cover->weakenedBy = Weakened(weakened, cover->weakenedBy);
            return tabular;
        }
        weakened = Weakened(weakened, tabular);
        cover->Reset(function.Shape());
    }
    Outcome cubes = Outcome::Done();
    if (choice.exactCubes && !choice.cubesFirst) {
        tried |= kExactCubesWay;
        cubes = ByExactCubes(function, true, cover, &fellBackFor);
    } else {
        tried |= kCubesWay;
        cubes = ByCubes(function, cover);
    }
    if (!cubes.IsDone()) {
        cover->Reset(function.Shape());
        cover->products.Release();
        cover->waysTried = tried;
        return cubes;
    }
    cover->weakenedBy = Weakened(weakened, fellBackFor);
    cover->waysTried = tried;
    return Outcome::Done();
}
