#ifndef TARVOLIN_TESTS_SUPPORT_CUBE_FILES_H
#define TARVOLIN_TESTS_SUPPORT_CUBE_FILES_H

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/multi_output/multi_output_cover.h"
#include "pla/cube_function.h"
#include "pla/pla_source.h"

// The shared PLA files as the cube engine takes them, for the tests and the
// benchmark that link the PLA reader (tarvolin_pla): a file read with any
// number of inputs into the covers of its function, a cover of at most 32
// inputs as the tabular engine's record (for its truth-table checks), and
// the peer's figures of MULTI.tsv beside the files.

// Reads the file at path into *function; empty, or the reader's message
// ("too large" or "not enough memory" when the covers could not be made).
inline std::string ReadCubeFunction(const std::string& path, CubeFunction* function, PlaFile* pla = nullptr) {
    PlaFile own;
    PlaFile& file = pla != nullptr ? *pla : own;
    std::string error = ReadPlaFile(path, &file, kMaxPlaInputs);
    if (!error.empty()) return error;
    tarvolin::Outcome outcome = MakeCubeFunction(file, false, kMaxComplementCubes, function);
    if (outcome.IsShort()) return path + ": not enough memory for its covers";
    if (outcome.IsPastLimit()) return path + ": too large: a complement past its limit";
    return std::string();
}

// The cover as the tabular engine's record of products (inputs at most
// 32); false when storage is short.
inline bool ToMultiOutputCover(const CubeCover& cover, MultiOutputCover* into) {
    const CubeShape& s = cover.Shape();
    if (s.inputs > 32 || !into->Reset(s.inputs, s.outputs, static_cast<int32_t>(cover.Count()))) return false;
    for (int64_t p = 0; p < cover.Count(); ++p) {
        const uint64_t* c = cover.Cube(p);
        uint32_t bits, mask;
        cube::TermBits(s.inputs, c, &bits, &mask);
        if (!into->Add(bits, mask)) return false;
        for (int32_t k = 0; k < s.outputs; ++k)
            if (cube::Serves(s, c, k)) into->Serve(static_cast<int32_t>(p), k);
    }
    return true;
}

// A file's line of MULTI.tsv: the peer's heuristic products, its exact
// products (-1 where its exact mode did not finish), and its heuristic's
// seconds (-1 where the file gives none).
struct PeerLine {
    int64_t heuristic = -1;
    int64_t exact = -1;
    double heuristicSeconds = -1;
};

// MULTI.tsv of a directory, by file name; empty when there is none.
inline std::map<std::string, PeerLine> ReadPeerLines(const std::string& directory) {
    std::map<std::string, PeerLine> lines;
    std::ifstream in(directory + "/MULTI.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file, inputs, outputs, heuristic, exact, exactSeconds, heuristicSeconds;
        if (!(fields >> file >> inputs >> outputs >> heuristic >> exact)) continue;
        PeerLine peer;
        peer.heuristic = heuristic == "-" ? -1 : std::stoll(heuristic);
        peer.exact = exact == "-" ? -1 : std::stoll(exact);
        if (fields >> exactSeconds >> heuristicSeconds && heuristicSeconds[0] != '>' && heuristicSeconds != "-")
            peer.heuristicSeconds = std::stod(heuristicSeconds);
        lines[file] = peer;
    }
    return lines;
}

#endif
