#ifndef TARVOLIN_ENGINE_WHOLE_FILE_WHOLE_FILE_COVER_H
#define TARVOLIN_ENGINE_WHOLE_FILE_WHOLE_FILE_COVER_H

#include <cstdint>

#include "engine/cubes/cube_cover.h"
#include "engine/multi_output/multi_output_cover.h"
#include "tarvolin/outcome.h"

// The engine whose cover a whole-file minimisation gives.
enum class WholeFileEngine : uint8_t {
    kTabular,  // the multi-output primes of the truth tables and the exact search, or the program's own way
    kCubes,    // the cube engine's heuristic loop (engine/cubes/cube_minimisation.h)
    kExactCubes,  // the primes from cubes and the exact search (engine/cubes/exact_cube_minimisation.h)
};

// The ways a whole-file minimisation may try (see engine_choice.h), as the
// bits of WholeFileCover::waysTried.
enum WholeFileWay : uint8_t {
    kProgramsChainWay = 1,  // one output's chain and chart, as the program makes them
    kTabularWay = 2,        // the multi-output primes of the truth tables and the exact search
    kCubesWay = 4,          // the cube engine's heuristic loop
    kExactCubesWay = 8,     // the primes from cubes and the exact search, the heuristic's cover past it
    kProgramsCubesWay = 16, // one output's primes from cubes, searched as the program searches its chart
    kAllWays = 31,
};

// The result of a whole-file minimisation, from either engine: the
// products as cubes of any width (a product serves the outputs its output
// part holds; output k is the sum of the products that serve it), the
// fewest products any cover can have as proven, and why the cover may have
// more than the engine's own way would find with storage enough and no
// limit passed. The record owns its cover; it is moved, never copied.
struct WholeFileCover {
    CubeCover products;
    int64_t lowerBound = 0;  // at most the fewest products of any cover
    // Done when the cover is the one the engine's own way gives; Short when
    // a shortage made it take a weaker way (within the tabular engine, or
    // the cube engine's cover where the tabular one could not be had); the
    // limit passed when a limit made it take one.
    tarvolin::Outcome weakenedBy = tarvolin::Outcome::Done();
    WholeFileEngine engine = WholeFileEngine::kTabular;
    uint8_t waysTried = 0;  // the ways tried to make it (WholeFileWay bits), each once

    // Whether no cover has fewer products.
    bool Proven() const { return lowerBound >= products.Count(); }
    // Whether the cover may have more products than the fewest because
    // storage ran short: a shortage (not a limit) made a weaker way, and
    // the cover is not proven the fewest. A proven cover is the fewest
    // however it was found, and says only that.
    bool TellsOfShortage() const { return weakenedBy.IsShort() && !Proven(); }
    // Empties the record for a function of the shape (its storage kept).
    void Reset(const CubeShape& shape) {
        products.Reset(shape);
        lowerBound = 0;
        weakenedBy = tarvolin::Outcome::Done();
        engine = WholeFileEngine::kTabular;
        waysTried = 0;
    }
};

// Makes *into the tabular engine's cover: its products in their order, its
// bound and what weakened it (engine kTabular, no way tried); false when
// storage is short (*into is then empty).
bool TakeTabularCover(const MultiOutputCover& from, WholeFileCover* into);

#endif
