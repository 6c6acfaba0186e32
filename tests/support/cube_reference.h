#ifndef TARVOLIN_TESTS_SUPPORT_CUBE_REFERENCE_H
#define TARVOLIN_TESTS_SUPPORT_CUBE_REFERENCE_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/cubes/cube.h"
#include "engine/cubes/cube_cover.h"

// The plain reference of the cube engine's tests: covers made from seeded
// random cubes, and the truth table of a cube or a cover, pair by pair
// (bit k * 2^inputs + s for state s of output k), for functions of a few
// inputs (up to about 16).
namespace cube_reference {

using Table = std::vector<uint8_t>;

inline uint32_t States(const CubeShape& s) { return uint32_t(1) << s.inputs; }

// Whether cube c holds state st of output k.
inline bool Holds(const CubeShape& s, const uint64_t* c, uint32_t st, int32_t k) {
    if (!cube::Serves(s, c, k)) return false;
    for (int32_t v = 0; v < s.inputs; ++v)
        if ((cube::Input(c, v) & (((st >> v) & 1u) != 0 ? 2u : 1u)) == 0) return false;
    return true;
}

inline Table CubeTable(const CubeShape& s, const uint64_t* c) {
    Table t(static_cast<size_t>(States(s)) * static_cast<size_t>(s.outputs), 0);
    for (int32_t k = 0; k < s.outputs; ++k)
        for (uint32_t st = 0; st < States(s); ++st) t[static_cast<size_t>(k) * States(s) + st] = Holds(s, c, st, k);
    return t;
}

inline Table CoverTable(const CubeCover& cover) {
    const CubeShape& s = cover.Shape();
    Table t(static_cast<size_t>(States(s)) * static_cast<size_t>(s.outputs), 0);
    for (int64_t i = 0; i < cover.Count(); ++i) {
        Table c = CubeTable(s, cover.Cube(i));
        for (size_t j = 0; j < t.size(); ++j) t[j] |= c[j];
    }
    return t;
}

inline Table Or(Table a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j) a[j] |= b[j];
    return a;
}

// A random cube: each input a literal with probability literalShare (of
// either value), else free; each output served with probability
// outputShare, at least one.
inline std::vector<uint64_t> RandomCube(const CubeShape& s, std::mt19937_64& random, double literalShare,
                                        double outputShare) {
    std::vector<uint64_t> c(static_cast<size_t>(s.words), 0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int32_t v = 0; v < s.inputs; ++v)
        cube::SetInput(c.data(), v, unit(random) < literalShare ? ((random() & 1u) != 0 ? 2u : 1u) : 3u);
    for (int32_t k = 0; k < s.outputs; ++k)
        if (unit(random) < outputShare) cube::SetOutput(s, c.data(), k);
    if (cube::OutputsEmpty(s, c.data())) cube::SetOutput(s, c.data(), static_cast<int32_t>(random() % s.outputs));
    return c;
}

inline CubeCover RandomCover(const CubeShape& s, int32_t cubes, std::mt19937_64& random, double literalShare,
                             double outputShare) {
    CubeCover cover;
    cover.Reset(s);
    for (int32_t i = 0; i < cubes; ++i) {
        std::vector<uint64_t> c = RandomCube(s, random, literalShare, outputShare);
        if (!cover.Append(c.data())) break;
    }
    return cover;
}

// A cube in the field's notation: the inputs from the highest down, a
// blank, the outputs from output 0 on ("1-0 10").
inline std::string Text(const CubeShape& s, const uint64_t* c) {
    std::string text;
    for (int32_t v = s.inputs - 1; v >= 0; --v) text += "?01-"[cube::Input(c, v)];
    text += ' ';
    for (int32_t k = 0; k < s.outputs; ++k) text += cube::Serves(s, c, k) ? '1' : '0';
    return text;
}

}  // namespace cube_reference

#endif
