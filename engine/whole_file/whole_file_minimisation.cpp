// The whole-file minimisation, as a sequence of named steps:
//   Choose     the ways to try (ChooseEngines);
//   ByTables   the truth tables of the outputs, then the program's chain
//              and the tabular engine, as chosen, the first that ends;
//   ByCubes    the cube engine, when no tabular way gave a cover; the
//              tables are freed before it starts.
#include "engine/whole_file/whole_file_minimisation.h"

#include <memory>

#include "engine/cover/cover_search.h"
#include "engine/cubes/cube_minimisation.h"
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

Outcome ByCubes(const CubeFunction& function, WholeFileCover* cover) {
    CubeMinimisation m;
    Outcome outcome = MinimiseCubes(function, CubeMinimisationOptions(), &m);
    if (!outcome.IsDone()) return outcome;
    cover->products.Swap(m.cover);
    cover->lowerBound = m.lowerBound;
    cover->engine = WholeFileEngine::kCubes;
    return Outcome::Done();
}

}  // namespace

Outcome MinimiseWholeFile(const CubeFunction& function, const WholeFileOptions& options, WholeFileCover* cover) {
    cover->Reset(function.Shape());
    EngineChoice choice = ChooseEngines(function, options.asTheProgram, options.programChainTerms);
    uint8_t tried = 0;
    Outcome tabular = Outcome::Done();
    if (choice.programsChain || choice.tabular) {
        tabular = ByTables(function, choice, options, &tried, cover);
        cover->waysTried = tried;
        if (tabular.IsDone()) return tabular;
        cover->Reset(function.Shape());
    }
    tried |= kCubesWay;
    Outcome cubes = ByCubes(function, cover);
    if (!cubes.IsDone()) {
        cover->Reset(function.Shape());
        cover->products.Release();
        cover->waysTried = tried;
        return cubes;
    }
    cover->weakenedBy = tabular;
    cover->waysTried = tried;
    return Outcome::Done();
}
