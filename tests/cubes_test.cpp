// The cube engine's operations (engine/cubes/) against truth tables: seeded
// random cubes and covers of up to 10 inputs and a few outputs, each
// operation checked pair by pair against the table of its operands; and
// wide cubes (200 inputs, 1,100 outputs) on the multi-word paths, checked
// by the laws that tie the operations together.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/cubes/cover_equivalence.h"
#include "engine/cubes/cube.h"
#include "engine/cubes/cube_cover.h"
#include "engine/cubes/cube_minimisation.h"
#include "engine/cubes/cube_stack.h"
#include "engine/cubes/unate_recursion.h"
#include "tests/support/cube_reference.h"

namespace {

using cube_reference::CoverTable;
using cube_reference::CubeTable;
using cube_reference::Table;
using tarvolin::Outcome;

// The smallest cube that holds the pairs of a table (all zero words when
// the table has none).
std::vector<uint64_t> SmallestCubeOf(const CubeShape& s, const Table& t) {
    // Starting from zero words matters: codes are only ORed in below, so a table with no pairs
    // leaves an empty cube, which callers must tell apart by other means.
    std::vector<uint64_t> c(static_cast<size_t>(s.words), 0);
    uint32_t states = cube_reference::States(s);
    for (int32_t k = 0; k < s.outputs; ++k)
        for (uint32_t st = 0; st < states; ++st) {
            // Tables are laid out output by output, so output k owns the run of `states` entries
            // from k * states.
            if (t[static_cast<size_t>(k) * states + st] == 0) continue;
            cube::SetOutput(s, c.data(), k);
            // An input's two-bit code is 1 for value 0, 2 for value 1 and 3 for both. With two
            // inputs and states 2 and 3 held, input 0 gathers 1 | 2 = 3 and becomes free, while
            // input 1 stays at 2.
            for (int32_t v = 0; v < s.inputs; ++v)
                cube::SetInput(c.data(), v, cube::Input(c.data(), v) | (((st >> v) & 1u) != 0 ? 2u : 1u));
        }
    return c;
}

// Tests whether a is a subset of b. A table with no pairs is inside any other, so checks that need
// a real cube must also ask IsEmpty. Both tables must come from one shape, as b is read up to a's
// size.
bool Inside(const Table& a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j)
        if (a[j] != 0 && b[j] == 0) return false;
    return true;
}
// Tests for a shared pair; a table without pairs meets nothing, not even itself.
bool Meet(const Table& a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j)
        if (a[j] != 0 && b[j] != 0) return true;
    return false;
}
// Takes its table by value, so the caller's copy stays as it was. Any nonzero entry becomes 0 and
// zero becomes exactly 1.
Table Not(Table a) {
    for (uint8_t& x : a) x = x != 0 ? 0 : 1;
    return a;
}
// The and is bitwise, so it equals a logical one only while true entries share the same bit;
// entries of 1 and 2 would cancel to 0. The result can then be compared with == against another
// table.
Table And(Table a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j) a[j] &= b[j];
    return a;
}

// The shape, operands and stack of one seeded case: a random shape of 0
// to 10 inputs and 1 to 4 outputs, two cubes and a cover whose density
// the seed sets, so that some covers are tautologies and some are not.
struct Case {
    // The constructor body draws from `random` for the operands in turn, so an extra draw in the
    // middle would change what later operands a seed stands for.
    CubeShape s;
    std::mt19937_64 random;
    std::vector<uint64_t> a, b;
    CubeCover cover;

    explicit Case(uint64_t seed) : random(seed) {
        s = CubeShape::Make(static_cast<int32_t>(random() % 11), 1 + static_cast<int32_t>(random() % 4));
        // The chance of a literal runs from 0.15 to 0.65 in steps of 0.1. Few literals give large
        // cubes and likely tautologies, many give small cubes and gaps.
        double literals = 0.15 + 0.1 * static_cast<double>(random() % 6);
        a = cube_reference::RandomCube(s, random, literals, 0.6);
        b = cube_reference::RandomCube(s, random, literals, 0.6);
        // From 0 to 39 cubes, so an empty cover is among the cases and checks that leave out the
        // first cube must allow for it.
        int32_t cubes = static_cast<int32_t>(random() % 40);
        cover = cube_reference::RandomCover(s, cubes, random, literals, 0.5);
    }
};

// Each operation's check of one case: empty when it holds, else what
// differs.
using Check = std::function<std::string(Case&)>;

// The check takes its Case by non-const reference because a check may draw more random values from
// it, as the equivalence one does.
struct Operation {
    const char* name;
    Check check;
};

// The cover is not in the text. It can be rebuilt from the seed, which the failure message gives
// beside this description.
std::string Describe(Case& c) {
    std::string text = " (" + std::to_string(c.s.inputs) + " inputs, " + std::to_string(c.s.outputs) + " outputs; a " +
                       cube_reference::Text(c.s, c.a.data()) + ", b " + cube_reference::Text(c.s, c.b.data()) + ")";
    return text;
}

// Each check computes its expected answer from tables and returns at the first mismatch. Every
// return in a lambda must be a std::string, even for a plain literal, since the lambda's return
// type is deduced and mixed types would not compile.
const Operation kOperations[] = {
    {"intersection",
     [](Case& c) {
         std::vector<uint64_t> x(c.a.size());
         cube::Intersect(c.s, x.data(), c.a.data(), c.b.data());
         // Comparing tables rather than words lets disjoint cubes give any encoding of an empty
         // cube, as long as it holds no pair.
         if (CubeTable(c.s, x.data()) != And(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data())))
             return std::string("a & b is not the pairs of both");
         return std::string();
     }},
    {"supercube",
     [](Case& c) {
         std::vector<uint64_t> x(c.a.size());
         cube::Supercube(c.s, x.data(), c.a.data(), c.b.data());
         Table pairs = cube_reference::Or(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data()));
         // Compared word for word, which is stricter than comparing tables: the result must have
         // exactly the codes and output bits that the pairs of a and b call for.
         if (x != SmallestCubeOf(c.s, pairs)) return std::string("not the smallest cube of both");
         return std::string();
     }},
    {"containment",
     [](Case& c) {
         Table ta = CubeTable(c.s, c.a.data()), tb = CubeTable(c.s, c.b.data());
         std::vector<uint64_t> inside(c.a.size());
         cube::Intersect(c.s, inside.data(), c.a.data(), c.b.data());
         // The argument orders are opposite: Contains takes the larger cube first, Inside takes
         // the smaller table first.
         if (cube::Contains(c.s, c.a.data(), c.b.data()) != Inside(tb, ta)) return std::string("b in a");
         // An empty intersection is passed over, so this asks nothing of how Contains treats an
         // empty cube.
         if (!cube::IsEmpty(c.s, inside.data()) && !cube::Contains(c.s, c.a.data(), inside.data()))
             return std::string("a & b not in a");
         return std::string();
     }},
    {"distance",
     [](Case& c) {
         // Widening a cube in each variable where the two are apart makes
         // them meet, and widening all but one of those does not.
         int32_t d = cube::Distance(c.s, c.a.data(), c.b.data());
         if (cube::Meets(c.s, c.a.data(), c.b.data()) != (d == 0)) return std::string("Meets and Distance differ");
         if ((d == 0) != Meet(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data())))
             return std::string("distance 0 is not meeting");
         // Recounts the distance from the codes: an input is apart when the two codes share no
         // bit, as 1 & 2 = 0, whereas 3 & 2 = 2 still meets.
         std::vector<int32_t> apart;
         for (int32_t v = 0; v < c.s.inputs; ++v)
             if ((cube::Input(c.a.data(), v) & cube::Input(c.b.data(), v)) == 0) apart.push_back(v);
         // All outputs together count as one variable, apart when no output is served by both
         // cubes. It is entered as -1, which no input index can be.
         bool outputsApart = true;
         for (int32_t k = 0; k < c.s.outputs; ++k)
             outputsApart = outputsApart && !(cube::Serves(c.s, c.a.data(), k) && cube::Serves(c.s, c.b.data(), k));
         if (outputsApart) apart.push_back(-1);
         if (static_cast<int32_t>(apart.size()) != d) return "distance " + std::to_string(d);
         // The last round has `leave` equal to the size, which matches no j, so everything apart
         // is widened and the cubes must meet. At distance 2, rounds 0 and 1 each keep one
         // variable apart and must not meet; round 2 must. At distance 0 the single round tests a
         // unchanged.
         for (size_t leave = 0; leave <= apart.size(); ++leave) {
             std::vector<uint64_t> wide = c.a;
             for (size_t j = 0; j < apart.size(); ++j) {
                 if (j == leave) continue;
                 if (apart[j] >= 0)
                     cube::SetInput(wide.data(), apart[j], 3u);
                 else
                     for (int32_t k = 0; k < c.s.outputs; ++k) cube::SetOutput(c.s, wide.data(), k);
             }
             bool meet = Meet(CubeTable(c.s, wide.data()), CubeTable(c.s, c.b.data()));
             if (meet != (leave == apart.size())) return std::string("widening the apart variables");
         }
         return std::string();
     }},
    {"cofactor",
     [](Case& c) {
         // Inside b the cofactor holds what a holds; it meets b exactly
         // when a does; and it holds no literal of an input b fixes.
         std::vector<uint64_t> x(c.a.size());
         bool meets = cube::Cofactor(c.s, x.data(), c.a.data(), c.b.data());
         Table tb = CubeTable(c.s, c.b.data());
         if (meets != Meet(CubeTable(c.s, c.a.data()), tb)) return std::string("cofactor of disjoint cubes");
         // For disjoint cubes only the returned false is checked; the contents of x are not looked
         // at.
         if (!meets) return std::string();
         // Both sides are cut down to b because the cofactor may hold more than a outside it: b's
         // literals are freed there.
         if (And(CubeTable(c.s, x.data()), tb) != And(CubeTable(c.s, c.a.data()), tb))
             return std::string("differs from a inside b");
         for (int32_t v = 0; v < c.s.inputs; ++v)
             if (cube::Input(c.b.data(), v) != 3u && cube::Input(x.data(), v) != 3u)
                 return "a literal on input " + std::to_string(v);
         return std::string();
     }},
    {"consensus",
     [](Case& c) {
         std::vector<uint64_t> x(c.a.size());
         bool made = cube::Consensus(c.s, x.data(), c.a.data(), c.b.data());
         int32_t d = cube::Distance(c.s, c.a.data(), c.b.data());
         // Two cubes have a consensus when they are apart in at most one variable, the outputs
         // counting as one.
         if (made != (d <= 1)) return std::string("made at distance ") + std::to_string(d);
         if (!made) return std::string();
         Table tx = CubeTable(c.s, x.data());
         Table both = cube_reference::Or(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data()));
         // For example, x0 x1 and x0' x2 give x1 x2: its states with x0 = 1 lie in the first cube
         // and those with x0 = 0 in the second, so nothing new is held.
         if (!Inside(tx, both)) return std::string("holds pairs of neither");
         if (d == 0 && tx != And(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data())))
             return std::string("not the intersection at distance 0");
         // An empty cube would pass the containment test above, so it has to be ruled out by
         // itself.
         if (cube::IsEmpty(c.s, x.data())) return std::string("empty");
         return std::string();
     }},
    {"sharp",
     [](Case& c) {
         Table got(CubeTable(c.s, c.a.data()).size(), 0);
         std::vector<uint64_t> scratch(c.a.size());
         bool inside = true;
         Table ta = CubeTable(c.s, c.a.data());
         // Each piece is turned into a table inside the callback, so no piece's pointer is kept
         // after the call that hands it over.
         cube::Sharp(c.s, c.a.data(), c.b.data(), scratch.data(), [&](const uint64_t* piece) {
             Table t = CubeTable(c.s, piece);
             inside = inside && Inside(t, ta);
             got = cube_reference::Or(got, t);
         });
         // The union of the pieces must be exact, but overlapping pieces would pass. When b holds
         // all of a the expected table is empty, so having no pieces is right.
         if (!inside || got != And(ta, Not(CubeTable(c.s, c.b.data())))) return std::string("not a less b");
         return std::string();
     }},
    {"tautology",
     [](Case& c) {
         CubeStack stack(c.s);
         // The second field is the index of a cube to leave out of the cover; -1 leaves out none.
         CoverPart part{&c.cover, -1};
         bool yes = false;
         if (!IsTautology(&part, 1, &stack, &yes).IsDone()) return std::string("not done");
         Table t = CoverTable(c.cover);
         // An empty cover has an all-zero table, so the expected answer for it is no.
         bool all = true;
         for (uint8_t x : t) all = all && x != 0;
         if (yes != all) return std::string(yes ? "a tautology that misses a pair" : "no tautology");
         return std::string();
     }},
    {"cube in cover",
     [](Case& c) {
         CubeStack stack(c.s);
         // The cover less its first cube, with b as a second part.
         CubeCover second;
         second.Reset(c.s);
         if (!second.Append(c.b.data())) return std::string("storage");
         // Index 0 drops the first cube without copying the cover. An empty cover has no cube 0,
         // hence -1. The parts are read together as one cover.
         CoverPart parts[2] = {{&c.cover, c.cover.Count() > 0 ? 0 : -1}, {&second, -1}};
         // The same set of cubes built as a single plain cover, from which the expected table is
         // made. Its loop starts at 1 to match the cube left out above.
         CubeCover rest;
         rest.Reset(c.s);
         for (int64_t i = 1; i < c.cover.Count(); ++i)
             if (!rest.Append(c.cover.Cube(i))) return std::string("storage");
         if (!rest.Append(c.b.data())) return std::string("storage");
         bool yes = false;
         std::vector<uint64_t> witness(c.a.size());
         if (!CoversCube(parts, 2, c.a.data(), &stack, &yes, witness.data()).IsDone()) return std::string("not done");
         Table ta = CubeTable(c.s, c.a.data()), tr = CoverTable(rest);
         if (yes != Inside(ta, tr)) return std::string(yes ? "holds a cube it misses" : "misses a cube it holds");
         // A no must come with a witness: a cube within a that no remaining cube meets. IsEmpty is
         // asked first because an empty witness would satisfy both table tests.
         if (!yes) {
             Table tw = CubeTable(c.s, witness.data());
             if (cube::IsEmpty(c.s, witness.data()) || !Inside(tw, ta) || Meet(tw, tr))
                 return "witness " + cube_reference::Text(c.s, witness.data());
         }
         // The stack must be back at zero after either answer, so a recursion that stops early has
         // to give back its levels too.
         if (stack.Top() != 0) return std::string("stack left in use");
         return std::string();
     }},
    {"held outputs",
     [](Case& c) {
         CubeStack stack(c.s);
         CoverPart part{&c.cover, -1};
         // One bit per output, output k at bit k % 64 of word k / 64.
         std::vector<uint64_t> held(static_cast<size_t>(c.s.outputWords));
         if (!HeldOutputs(&part, 1, c.a.data(), &stack, held.data()).IsDone()) return std::string("not done");
         Table tc = CoverTable(c.cover);
         for (int32_t k = 0; k < c.s.outputs; ++k) {
             std::vector<uint64_t> one = c.a;
             // Output words follow the input words, so clearing from inputWords on keeps a's
             // literals and drops its outputs; output k alone is then put back.
             for (int32_t w = c.s.inputWords; w < c.s.words; ++w) one[static_cast<size_t>(w)] = 0;
             cube::SetOutput(c.s, one.data(), k);
             // Output k counts as held only if a serves it and the cover holds all of a's states
             // there. An output a does not serve must read as 0 even where the cover holds those
             // states.
             bool want = cube::Serves(c.s, c.a.data(), k) && Inside(CubeTable(c.s, one.data()), tc);
             bool got = ((held[static_cast<size_t>(k / 64)] >> (k % 64)) & 1u) != 0;
             if (got != want) return "output " + std::to_string(k);
         }
         return std::string();
     }},
    {"complement",
     [](Case& c) {
         CubeStack stack(c.s);
         CoverPart part{&c.cover, -1};
         CubeCover complement;
         if (!Complement(&part, 1, 1 << 20, &stack, &complement).IsDone()) return std::string("not done");
         if (CoverTable(complement) != Not(CoverTable(c.cover))) return std::string("not the missed pairs");
         // An empty cube adds no pair and so cannot show in the table comparison; it needs its own
         // look.
         for (int64_t i = 0; i < complement.Count(); ++i)
             if (cube::IsEmpty(c.s, complement.Cube(i))) return std::string("an empty cube");
         return std::string();
     }},
    {"smallest cube of missed",
     [](Case& c) {
         CubeStack stack(c.s);
         CoverPart part{&c.cover, -1};
         bool found = false;
         std::vector<uint64_t> x(c.a.size(), 0);
         if (!SmallestCubeOfMissed(&part, 1, c.a.data(), &stack, &found, x.data()).IsDone())
             return std::string("not done");
         // The reference answer: the pairs of a that the cover does not hold, whose smallest cube
         // is then built from the table.
         Table missed = And(CubeTable(c.s, c.a.data()), Not(CoverTable(c.cover)));
         std::vector<uint64_t> want = SmallestCubeOf(c.s, missed);
         bool any = false;
         for (uint8_t m : missed) any = any || m != 0;
         if (found != any) return std::string(found ? "found in a held cube" : "not found");
         // The cube is compared only when one was found; if a is wholly held there is nothing for
         // x to describe.
         if (found && x != want)
             return "got " + cube_reference::Text(c.s, x.data()) + ", want " + cube_reference::Text(c.s, want.data());
         return std::string();
     }},
    {"equivalence",
     [](Case& c) {
         // The cover against itself with b added, or with its first cube
         // taken out and b added, modulo the don't-care a.
         CubeCover other, dc;
         other.Reset(c.s);
         dc.Reset(c.s);
         // The random bit decides whether the first cube is kept or dropped, giving both equal and
         // differing covers. Drawing from the case's generator is harmless because each operation
         // gets a fresh Case.
         for (int64_t i = (c.random() & 1u) != 0 ? 0 : 1; i < c.cover.Count(); ++i)
             if (!other.Append(c.cover.Cube(i))) return std::string("storage");
         if (!other.Append(c.b.data()) || !dc.Append(c.a.data())) return std::string("storage");
         CubeStack stack(c.s);
         CoverDifference difference;
         if (!CompareCovers(c.cover, other, dc, &stack, &difference).IsDone()) return std::string("not done");
         Table ta = CoverTable(c.cover), tb = CoverTable(other), td = CoverTable(dc);
         uint32_t states = cube_reference::States(c.s);
         int32_t first = -1;
         // The table runs output by output, so the first difference found belongs to the lowest
         // differing output, j / states. With 8 states, entry 19 is output 2. The comparison must
         // report that same output.
         for (size_t j = 0; j < ta.size() && first < 0; ++j)
             if (td[j] == 0 && ta[j] != tb[j]) first = static_cast<int32_t>(j / states);
         if (difference.same != (first < 0)) return std::string(difference.same ? "same, but differ" : "differ, but same");
         if (first < 0) return std::string();
         if (difference.output != first) return "output " + std::to_string(difference.output);
         const uint64_t* states_ = difference.states.Cube(0);
         Table tw = CubeTable(c.s, states_);
         // inA says which cover holds the reported states. The expected region is what that side
         // holds and neither the other side nor the don't-cares do.
         Table differ = And(difference.inA ? ta : tb, Not(cube_reference::Or(difference.inA ? tb : ta, td)));
         // The states must be a real cube, lie wholly in the differing region and serve a single
         // output.
         if (cube::IsEmpty(c.s, states_) || !Inside(tw, differ) || cube::OutputCount(c.s, states_) != 1)
             return "states " + cube_reference::Text(c.s, states_);
         return std::string();
     }},
};

TEST(Cubes, OperationsAgreeWithTruthTables) {
    for (const Operation& op : kOperations) {
        int failures = 0;
        // An operation is dropped after three failures, so one broken operation does not flood the
        // log and the later ones still run.
        for (uint64_t seed = 1; seed <= 400 && failures < 3; ++seed) {
            // A new Case for each operation and seed keeps the draws of one check from changing
            // the operands of the next.
            Case c(seed * 7919 + 13);
            std::string fault = op.check(c);
            if (!fault.empty()) {
                ADD_FAILURE() << op.name << ", seed " << seed << ": " << fault << Describe(c);
                ++failures;
            }
        }
    }
}

// Cubes of 200 inputs and 1,100 outputs (7 input words, 18 output words),
// their literals and outputs spread over every word: the operations
// checked by the laws that tie them together, since no truth table holds
// them.
struct WideCase {
    // At two bits an input, 200 inputs need 400 bits, so 7 words with the last partly used; 1,100
    // output bits need 18 words, again with a partial last one.
    CubeShape s = CubeShape::Make(200, 1100);
    std::mt19937_64 random;

    explicit WideCase(uint64_t seed) : random(seed) {}

    // A cube of `literals` literals on random inputs and `outputs` random
    // outputs, the last input and output always among the candidates.
    std::vector<uint64_t> Cube(int literals, int outputs) {
        std::vector<uint64_t> c(static_cast<size_t>(s.words), 0);
        cube::SetUniverse(s, c.data());
        // SetUniverse frees the inputs but also sets the outputs, so the output words are cleared
        // before the chosen outputs go in.
        for (int32_t w = s.inputWords; w < s.words; ++w) c[static_cast<size_t>(w)] = 0;
        for (int j = 0; j < literals; ++j) {
            // The first literal falls on one of inputs 197 to 199, so the last input word is in
            // use. Later draws may hit an input already fixed and overwrite it, so a cube can end
            // with fewer literals than asked for.
            int32_t v = j == 0 ? s.inputs - 1 - static_cast<int32_t>(random() % 3) : static_cast<int32_t>(random() % s.inputs);
            cube::SetInput(c.data(), v, (random() & 1u) != 0 ? 2u : 1u);
        }
        // The first output is one of 1097 to 1099, in the last output word. Repeated draws set the
        // same bit again, so `outputs` is an upper bound.
        for (int j = 0; j < outputs; ++j)
            cube::SetOutput(s, c.data(), j == 0 ? s.outputs - 1 - static_cast<int32_t>(random() % 3)
                                                : static_cast<int32_t>(random() % s.outputs));
        return c;
    }
    CubeCover Cover(int cubes, int literals, int outputs) {
        CubeCover cover;
        cover.Reset(s);
        for (int i = 0; i < cubes; ++i) {
            std::vector<uint64_t> c = Cube(literals, outputs);
            // An EXPECT, since an ASSERT would need a function that returns void.
            EXPECT_TRUE(cover.Append(c.data()));
        }
        return cover;
    }
};

TEST(Cubes, WideCubesKeepTheLawsOfTheOperations) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        WideCase w(seed);
        const CubeShape& s = w.s;
        ASSERT_EQ(s.inputWords, 7);
        ASSERT_EQ(s.outputWords, 18);
        CubeCover f = w.Cover(10, 3, 2);
        CubeStack stack(s);
        CoverPart part{&f, -1};
        // The complement: apart from every cube, and with the cover every
        // pair.
        CubeCover complement;
        ASSERT_TRUE(Complement(&part, 1, kMaxComplementCubes, &stack, &complement).IsDone()) << "seed " << seed;
        for (int64_t i = 0; i < complement.Count(); ++i)
            for (int64_t j = 0; j < f.Count(); ++j)
                ASSERT_FALSE(cube::Meets(s, complement.Cube(i), f.Cube(j))) << "seed " << seed;
        CoverPart both[2] = {{&f, -1}, {&complement, -1}};
        bool yes = false;
        ASSERT_TRUE(IsTautology(both, 2, &stack, &yes).IsDone());
        EXPECT_TRUE(yes) << "seed " << seed;
        // The cover alone cannot be a tautology: ten cubes of at most two outputs serve at most 20
        // of the 1,100 outputs.
        ASSERT_TRUE(IsTautology(&part, 1, &stack, &yes).IsDone());
        EXPECT_FALSE(yes);
        // Containment: the cover's own cubes, and others with a witness
        // that the cover misses whole.
        for (int64_t j = 0; j < f.Count(); ++j) {
            ASSERT_TRUE(CoversCube(&part, 1, f.Cube(j), &stack, &yes).IsDone());
            EXPECT_TRUE(yes);
        }
        for (int t = 0; t < 8; ++t) {
            std::vector<uint64_t> x = w.Cube(2, 1), witness(x.size());
            ASSERT_TRUE(CoversCube(&part, 1, x.data(), &stack, &yes, witness.data()).IsDone());
            // A random cube may happen to be held whole; there is then no witness and nothing
            // missed to test.
            if (yes) continue;
            EXPECT_TRUE(cube::Contains(s, x.data(), witness.data()));
            for (int64_t j = 0; j < f.Count(); ++j) EXPECT_FALSE(cube::Meets(s, witness.data(), f.Cube(j)));
            // What the cover misses of x lies in the smallest cube of it.
            bool found = false;
            std::vector<uint64_t> smallest(x.size());
            ASSERT_TRUE(SmallestCubeOfMissed(&part, 1, x.data(), &stack, &found, smallest.data()).IsDone());
            ASSERT_TRUE(found);
            EXPECT_TRUE(cube::Contains(s, x.data(), smallest.data()));
            // The witness is itself missed by the cover, so the smallest cube of everything missed
            // has to hold it.
            EXPECT_TRUE(cube::Contains(s, smallest.data(), witness.data()));
            CubeCover plus;
            ASSERT_TRUE(plus.CopyFrom(f) && plus.Append(smallest.data()));
            CoverPart withSmallest{&plus, -1};
            // Adding that smallest cube fills every gap in x, so the answer must turn to yes.
            ASSERT_TRUE(CoversCube(&withSmallest, 1, x.data(), &stack, &yes).IsDone());
            EXPECT_TRUE(yes);
        }
        // Sharp and consensus of cubes apart in the last input alone.
        std::vector<uint64_t> a = w.Cube(3, 2), b = a, piece(a.size());
        // a and b start as equal copies and get codes 2 and 1 on the last input, replacing any
        // literal there, so their distance is exactly 1.
        cube::SetInput(a.data(), s.inputs - 1, 2u);
        cube::SetInput(b.data(), s.inputs - 1, 1u);
        EXPECT_EQ(cube::Distance(s, a.data(), b.data()), 1);
        ASSERT_TRUE(cube::Consensus(s, piece.data(), a.data(), b.data()));
        EXPECT_EQ(cube::Input(piece.data(), s.inputs - 1), 3u);
        std::vector<uint64_t> whole = a;
        cube::SetInput(whole.data(), s.inputs - 1, 3u);
        int pieces = 0;
        // With the last input free, `whole` is a and b together, so taking a away must leave b in
        // one piece. `piece` serves here as scratch space.
        cube::Sharp(s, whole.data(), a.data(), piece.data(), [&](const uint64_t* p) {
            ++pieces;
            EXPECT_TRUE(cube::Equal(s, p, b.data()));
        });
        // The count is needed because the comparison sits in the callback and would not run at all
        // if no piece were handed over.
        EXPECT_EQ(pieces, 1);
        // The minimisation of the cover: the same function.
        CubeFunction function;
        function.Reset(s);
        ASSERT_TRUE(function.on.CopyFrom(f));
        CubeMinimisation m;
        ASSERT_TRUE(MinimiseCubes(function, CubeMinimisationOptions(), &m).IsDone());
        CoverDifference difference;
        // function.dc has stayed empty since Reset, so the two covers must agree on every pair.
        ASSERT_TRUE(CompareCovers(f, m.cover, function.dc, &stack, &difference).IsDone());
        EXPECT_TRUE(difference.same) << "seed " << seed;
        EXPECT_LE(m.cover.Count(), f.Count());
    }
}

// A chain of 300 inputs, x0' x1 + x1' x2 + ... + x299' x0, binate in every
// input: its recursions go 300 levels deep. It misses exactly the states
// where every input is 0 or every input is 1.
TEST(Cubes, RecursionsAsDeepAsTheInputs) {
    const int32_t n = 300;
    CubeShape s = CubeShape::Make(n, 1);
    CubeCover f;
    f.Reset(s);
    // Cube v requires input v to be 0 and the next to be 1, the modulo closing the ring at 299. A
    // state that no cube holds has a 0 followed by a 0 all the way round, so its inputs are all
    // alike.
    for (int32_t v = 0; v < n; ++v) {
        uint64_t* c = f.AppendZero();
        ASSERT_NE(c, nullptr);
        // An appended cube is all zero, which is empty; it must be made the universe before
        // literals narrow it.
        cube::SetUniverse(s, c);
        cube::SetInput(c, v, 1u);
        cube::SetInput(c, (v + 1) % n, 2u);
    }
    CubeStack stack(s);
    CoverPart part{&f, -1};
    // Starts as true so that the false expected below has to come from the call.
    bool yes = true;
    ASSERT_TRUE(IsTautology(&part, 1, &stack, &yes).IsDone());
    EXPECT_FALSE(yes);
    CubeCover complement;
    ASSERT_TRUE(Complement(&part, 1, kMaxComplementCubes, &stack, &complement).IsDone());
    ASSERT_EQ(complement.Count(), 2);
    for (int64_t i = 0; i < 2; ++i) {
        // Each input is compared with input 0 of the same cube rather than with a fixed code,
        // since the two cubes may come in either order.
        uint32_t value = cube::Input(complement.Cube(i), 0);
        for (int32_t v = 0; v < n; ++v) EXPECT_EQ(cube::Input(complement.Cube(i), v), value);
    }
    // Past the recursions' inputs, every operation says so.
    CubeShape wide = CubeShape::Make(kMaxRecursionInputs + 1, 1);
    CubeCover g;
    g.Reset(wide);
    ASSERT_NE(g.AppendZero(), nullptr);
    // A single universe cube would be an easy tautology, so the refusal expected below depends on
    // the number of inputs and not on how hard the cover is.
    cube::SetUniverse(wide, g.Cube(0));
    CubeStack wideStack(wide);
    CoverPart widePart{&g, -1};
    EXPECT_EQ(IsTautology(&widePart, 1, &wideStack, &yes),
              Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxRecursionInputs));
    CubeFunction function;
    function.Reset(wide);
    ASSERT_TRUE(function.on.CopyFrom(g));
    CubeMinimisation m;
    EXPECT_EQ(MinimiseCubes(function, CubeMinimisationOptions(), &m),
              Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxRecursionInputs));
    // A refused minimisation must leave its result without cubes.
    EXPECT_EQ(m.cover.Count(), 0);
}

TEST(Cubes, ComplementPastItsLimit) {
    // x1 x2 + x3 x4 + ... over 40 inputs: 2^20 cubes in its complement.
    CubeShape s = CubeShape::Make(40, 1);
    CubeCover f;
    f.Reset(s);
    // Twenty products on separate pairs of inputs. A missed state has a 0 in each product, with
    // two inputs to choose from, which gives 2^20 = 1,048,576 cubes, far past the limit of 1000
    // below.
    for (int32_t v = 0; v < 40; v += 2) {
        uint64_t* c = f.AppendZero();
        ASSERT_NE(c, nullptr);
        cube::SetUniverse(s, c);
        cube::SetInput(c, v, 2u);
        cube::SetInput(c, v + 1, 2u);
    }
    CubeStack stack(s);
    CoverPart part{&f, -1};
    CubeCover complement;
    Outcome outcome = Complement(&part, 1, 1000, &stack, &complement);
    EXPECT_EQ(outcome, Outcome::PastLimit(tarvolin::Limit::kComplementCubes, 1000));
    // Cubes gathered before the limit was reached must not be left in the result, and the stack
    // must be unwound as after a finished run.
    EXPECT_EQ(complement.Count(), 0);
    EXPECT_EQ(stack.Top(), 0);
    char text[80];
    outcome.Describe(text, sizeof text);
    EXPECT_STREQ(text, "a complement of more than 1000 cubes");
}

// The random covers are tautologies often enough, and not, for the table
// to test both answers.
TEST(Cubes, RandomCoversAreSometimesTautologies) {
    int yes = 0, no = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // The same seed formula as in OperationsAgreeWithTruthTables, so the counts are of the
        // very covers tested there; change both together.
        Case c(seed * 7919 + 13);
        Table t = CoverTable(c.cover);
        bool all = true;
        for (uint8_t x : t) all = all && x != 0;
        // The conditional yields the counter itself, so the increment lands on one of the two.
        ++(all ? yes : no);
    }
    // More than a tenth of the 400 covers must fall on each side; a change to the densities or
    // cube counts in Case can upset this.
    EXPECT_GT(yes, 40);
    EXPECT_GT(no, 40);
}

}  // namespace
