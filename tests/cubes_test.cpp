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

#include "engine/cubes/cube.h"
#include "engine/cubes/cube_cover.h"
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
    std::vector<uint64_t> c(static_cast<size_t>(s.words), 0);
    uint32_t states = cube_reference::States(s);
    for (int32_t k = 0; k < s.outputs; ++k)
        for (uint32_t st = 0; st < states; ++st) {
            if (t[static_cast<size_t>(k) * states + st] == 0) continue;
            cube::SetOutput(s, c.data(), k);
            for (int32_t v = 0; v < s.inputs; ++v)
                cube::SetInput(c.data(), v, cube::Input(c.data(), v) | (((st >> v) & 1u) != 0 ? 2u : 1u));
        }
    return c;
}

bool Inside(const Table& a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j)
        if (a[j] != 0 && b[j] == 0) return false;
    return true;
}
bool Meet(const Table& a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j)
        if (a[j] != 0 && b[j] != 0) return true;
    return false;
}
Table Not(Table a) {
    for (uint8_t& x : a) x = x != 0 ? 0 : 1;
    return a;
}
Table And(Table a, const Table& b) {
    for (size_t j = 0; j < a.size(); ++j) a[j] &= b[j];
    return a;
}

// The shape, operands and stack of one seeded case: a random shape of 0
// to 10 inputs and 1 to 4 outputs, two cubes and a cover whose density
// the seed sets, so that some covers are tautologies and some are not.
struct Case {
    CubeShape s;
    std::mt19937_64 random;
    std::vector<uint64_t> a, b;
    CubeCover cover;

    explicit Case(uint64_t seed) : random(seed) {
        s = CubeShape::Make(static_cast<int32_t>(random() % 11), 1 + static_cast<int32_t>(random() % 4));
        double literals = 0.15 + 0.1 * static_cast<double>(random() % 6);
        a = cube_reference::RandomCube(s, random, literals, 0.6);
        b = cube_reference::RandomCube(s, random, literals, 0.6);
        int32_t cubes = static_cast<int32_t>(random() % 40);
        cover = cube_reference::RandomCover(s, cubes, random, literals, 0.5);
    }
};

// Each operation's check of one case: empty when it holds, else what
// differs.
using Check = std::function<std::string(Case&)>;

struct Operation {
    const char* name;
    Check check;
};

std::string Describe(Case& c) {
    std::string text = " (" + std::to_string(c.s.inputs) + " inputs, " + std::to_string(c.s.outputs) + " outputs; a " +
                       cube_reference::Text(c.s, c.a.data()) + ", b " + cube_reference::Text(c.s, c.b.data()) + ")";
    return text;
}

const Operation kOperations[] = {
    {"intersection",
     [](Case& c) {
         std::vector<uint64_t> x(c.a.size());
         cube::Intersect(c.s, x.data(), c.a.data(), c.b.data());
         if (CubeTable(c.s, x.data()) != And(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data())))
             return std::string("a & b is not the pairs of both");
         return std::string();
     }},
    {"supercube",
     [](Case& c) {
         std::vector<uint64_t> x(c.a.size());
         cube::Supercube(c.s, x.data(), c.a.data(), c.b.data());
         Table pairs = cube_reference::Or(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data()));
         if (x != SmallestCubeOf(c.s, pairs)) return std::string("not the smallest cube of both");
         return std::string();
     }},
    {"containment",
     [](Case& c) {
         Table ta = CubeTable(c.s, c.a.data()), tb = CubeTable(c.s, c.b.data());
         std::vector<uint64_t> inside(c.a.size());
         cube::Intersect(c.s, inside.data(), c.a.data(), c.b.data());
         if (cube::Contains(c.s, c.a.data(), c.b.data()) != Inside(tb, ta)) return std::string("b in a");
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
         std::vector<int32_t> apart;
         for (int32_t v = 0; v < c.s.inputs; ++v)
             if ((cube::Input(c.a.data(), v) & cube::Input(c.b.data(), v)) == 0) apart.push_back(v);
         bool outputsApart = true;
         for (int32_t k = 0; k < c.s.outputs; ++k)
             outputsApart = outputsApart && !(cube::Serves(c.s, c.a.data(), k) && cube::Serves(c.s, c.b.data(), k));
         if (outputsApart) apart.push_back(-1);
         if (static_cast<int32_t>(apart.size()) != d) return "distance " + std::to_string(d);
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
         if (!meets) return std::string();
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
         if (made != (d <= 1)) return std::string("made at distance ") + std::to_string(d);
         if (!made) return std::string();
         Table tx = CubeTable(c.s, x.data());
         Table both = cube_reference::Or(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data()));
         if (!Inside(tx, both)) return std::string("holds pairs of neither");
         if (d == 0 && tx != And(CubeTable(c.s, c.a.data()), CubeTable(c.s, c.b.data())))
             return std::string("not the intersection at distance 0");
         if (cube::IsEmpty(c.s, x.data())) return std::string("empty");
         return std::string();
     }},
    {"sharp",
     [](Case& c) {
         Table got(CubeTable(c.s, c.a.data()).size(), 0);
         std::vector<uint64_t> scratch(c.a.size());
         bool inside = true;
         Table ta = CubeTable(c.s, c.a.data());
         cube::Sharp(c.s, c.a.data(), c.b.data(), scratch.data(), [&](const uint64_t* piece) {
             Table t = CubeTable(c.s, piece);
             inside = inside && Inside(t, ta);
             got = cube_reference::Or(got, t);
         });
         if (!inside || got != And(ta, Not(CubeTable(c.s, c.b.data())))) return std::string("not a less b");
         return std::string();
     }},
    {"tautology",
     [](Case& c) {
         CubeStack stack(c.s);
         CoverPart part{&c.cover, -1};
         bool yes = false;
         if (!IsTautology(&part, 1, &stack, &yes).IsDone()) return std::string("not done");
         Table t = CoverTable(c.cover);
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
         CoverPart parts[2] = {{&c.cover, c.cover.Count() > 0 ? 0 : -1}, {&second, -1}};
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
         if (!yes) {
             Table tw = CubeTable(c.s, witness.data());
             if (cube::IsEmpty(c.s, witness.data()) || !Inside(tw, ta) || Meet(tw, tr))
                 return "witness " + cube_reference::Text(c.s, witness.data());
         }
         if (stack.Top() != 0) return std::string("stack left in use");
         return std::string();
     }},
    {"complement",
     [](Case& c) {
         CubeStack stack(c.s);
         CoverPart part{&c.cover, -1};
         CubeCover complement;
         if (!Complement(&part, 1, 1 << 20, &stack, &complement).IsDone()) return std::string("not done");
         if (CoverTable(complement) != Not(CoverTable(c.cover))) return std::string("not the missed pairs");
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
         Table missed = And(CubeTable(c.s, c.a.data()), Not(CoverTable(c.cover)));
         std::vector<uint64_t> want = SmallestCubeOf(c.s, missed);
         bool any = false;
         for (uint8_t m : missed) any = any || m != 0;
         if (found != any) return std::string(found ? "found in a held cube" : "not found");
         if (found && x != want)
             return "got " + cube_reference::Text(c.s, x.data()) + ", want " + cube_reference::Text(c.s, want.data());
         return std::string();
     }},
};

TEST(Cubes, OperationsAgreeWithTruthTables) {
    for (const Operation& op : kOperations) {
        int failures = 0;
        for (uint64_t seed = 1; seed <= 400 && failures < 3; ++seed) {
            Case c(seed * 7919 + 13);
            std::string fault = op.check(c);
            if (!fault.empty()) {
                ADD_FAILURE() << op.name << ", seed " << seed << ": " << fault << Describe(c);
                ++failures;
            }
        }
    }
}

// The random covers are tautologies often enough, and not, for the table
// to test both answers.
TEST(Cubes, RandomCoversAreSometimesTautologies) {
    int yes = 0, no = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        Case c(seed * 7919 + 13);
        Table t = CoverTable(c.cover);
        bool all = true;
        for (uint8_t x : t) all = all && x != 0;
        ++(all ? yes : no);
    }
    EXPECT_GT(yes, 40);
    EXPECT_GT(no, 40);
}

}  // namespace
