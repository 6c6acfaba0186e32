// The cube index on its own: keys, lookups, growth and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "engine/terms/cube_index.h"
#include "tests/support/test_allocator.h"

namespace {

uint64_t KeyOfState(int32_t s, int32_t n) {
    Implicant t;
    t.MakeStateTerm(s, n);
    uint64_t key = 0;
    EXPECT_TRUE(CubeIndex::KeyOf(&t, &key));
    return key;
}

TEST(CubeIndex, FindsEveryAddedCubeThroughGrowth) {
    CubeIndex index;
    ASSERT_TRUE(index.Reset(1));  // room for one: every later cube may grow it
    for (int32_t s = 0; s < 1000; ++s) ASSERT_TRUE(index.Add(KeyOfState(s * 7, 14)));
    ASSERT_EQ(index.Count(), 1000);
    for (int32_t p = 0; p < 1000; ++p) {
        EXPECT_EQ(index.Find(KeyOfState(p * 7, 14)), p);
        EXPECT_EQ(index.KeyAt(p), KeyOfState(p * 7, 14));
    }
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(1, 0x3FFF)), -1);  // state 1 is not a multiple of 7
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(0, 0x3FFE)), -1);  // a cube of another mask
    CubeIndex other;
    index.Swap(other);
    EXPECT_EQ(index.Find(KeyOfState(7, 14)), -1);
    EXPECT_EQ(other.Find(KeyOfState(7, 14)), 1);
    other.Clear();
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(other.Find(KeyOfState(7, 14)), -1);
}

TEST(CubeIndex, KeysOfEdgeTerms) {
    Implicant none, wide, thirtyTwo;
    none.MakeStateTerm(0, 0);
    wide.MakeStateTerm(5, 33);
    thirtyTwo.MakeStateTerm(5, 32);
    uint64_t key = 1;
    EXPECT_TRUE(CubeIndex::KeyOf(&none, &key));
    EXPECT_EQ(key, 0u);
    EXPECT_FALSE(CubeIndex::KeyOf(&wide, &key));
    ASSERT_TRUE(CubeIndex::KeyOf(&thirtyTwo, &key));
    EXPECT_EQ(key, CubeIndex::MakeKey(5, 0xFFFFFFFFu));
}

TEST(CubeIndex, FailedGrowthKeepsTheEarlierCubes) {
    uint64_t keys[40];
    for (int32_t s = 0; s < 40; ++s) keys[s] = KeyOfState(s, 6);
    CubeIndex index;
    ASSERT_TRUE(index.Reset(1));
    int32_t added = 0;
    {
        test_alloc::FailGuard fail(1, true);
        while (added < 40 && index.Add(keys[added])) ++added;
    }
    ASSERT_LT(added, 40);
    EXPECT_EQ(index.Count(), added);
    for (int32_t s = 0; s < 40; ++s) EXPECT_EQ(index.Find(KeyOfState(s, 6)), s < added ? s : -1) << s;
}

TEST(CubeIndex, ManyCubesKeepTheirPositions) {
    // Past the sizes where a slot's position bits would once have run out
    // for a table of this size: the table widens with the count.
    CubeIndex index;
    ASSERT_TRUE(index.Reset(1));
    for (uint32_t s = 0; s < 300000; ++s) ASSERT_TRUE(index.Add(CubeIndex::MakeKey(s, 0xFFFFFu)));
    for (uint32_t s = 0; s < 300000; s += 997) EXPECT_EQ(index.Find(CubeIndex::MakeKey(s, 0xFFFFFu)), int32_t(s));
}

// Every cube of v variables with e gone, in mask order, then value order.
std::vector<uint64_t> CubesOfShape(int32_t v, int32_t e) {
    std::vector<uint64_t> cubes;
    for (uint32_t mask = 0; mask < (uint32_t(1) << v); ++mask) {
        if (__builtin_popcount(mask) != v - e) continue;
        for (uint32_t bits = 0; bits < (uint32_t(1) << v); ++bits)
            if ((bits & ~mask) == 0) cubes.push_back(CubeIndex::MakeKey(bits, mask));
    }
    return cubes;
}

// The neighbours of the cube at position j: (position, variable bit) pairs,
// checked against the cubes at those positions, in position order.
std::vector<std::pair<int32_t, uint32_t>> Adjacent(const CubeIndex& index, int32_t j) {
    int32_t positions[32];
    uint32_t variables[32];
    int32_t count = index.FindAdjacent(j, positions, variables);
    std::vector<std::pair<int32_t, uint32_t>> found;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t v = variables[i];
        EXPECT_EQ(__builtin_popcountll(v), 1);
        EXPECT_EQ(index.KeyAt(positions[i]) ^ index.KeyAt(j), v) << "differs in its variable's value only";
        found.emplace_back(positions[i], variables[i]);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(CubeIndex, ShapeTableAnswersAsTheHashTableDoes) {
    // Random halves of every cube of a shape, added in a random order to
    // an index by shape and to a hashed one: every cube of the shape (held
    // or not) and its neighbours are found alike.
    std::mt19937 rng(11);
    struct Shape { int32_t v, e; } shapes[] = {{0, 0}, {1, 1}, {4, 0}, {5, 2}, {6, 3}, {7, 7}};
    for (Shape shape : shapes) {
        std::vector<uint64_t> all = CubesOfShape(shape.v, shape.e);
        std::vector<uint64_t> held = all;
        std::shuffle(held.begin(), held.end(), rng);
        held.resize((held.size() + 1) / 2);
        CubeIndex byShape, hashed;
        ASSERT_TRUE(byShape.Reset(static_cast<int32_t>(held.size()), shape.v, shape.e));
        ASSERT_TRUE(hashed.Reset(static_cast<int32_t>(held.size())));
        ASSERT_TRUE(byShape.ByShape()) << shape.v << " " << shape.e;
        ASSERT_FALSE(hashed.ByShape());
        for (uint64_t key : held) {
            ASSERT_TRUE(byShape.Add(key));
            ASSERT_TRUE(hashed.Add(key));
        }
        for (uint64_t key : all) EXPECT_EQ(byShape.Find(key), hashed.Find(key));
        for (int32_t j = 0; j < byShape.Count(); ++j) EXPECT_EQ(Adjacent(byShape, j), Adjacent(hashed, j));
        // Keys of other shapes, or with values outside their mask, are absent.
        EXPECT_EQ(byShape.Find(CubeIndex::MakeKey(0, 0xFFFFFFFFu)), -1);
        EXPECT_EQ(byShape.Find(CubeIndex::MakeKey(1u << 31, (1u << shape.v) - 1)), -1);
    }
}

TEST(CubeIndex, ShapeTableOfWideCubesAnswersAsTheHashTableDoes) {
    // Random cubes of shapes whose masks span more than one byte.
    std::mt19937 rng(17);
    struct Shape { int32_t v, e, n; } shapes[] = {{12, 5, 13000}, {20, 16, 10000}};
    for (Shape shape : shapes) {
        auto randomCube = [&]() {
            uint32_t mask = 0;
            while (__builtin_popcount(mask) < shape.v - shape.e) mask |= 1u << (rng() % shape.v);
            return CubeIndex::MakeKey(static_cast<uint32_t>(rng()) & mask, mask);
        };
        CubeIndex byShape, hashed;
        ASSERT_TRUE(byShape.Reset(shape.n, shape.v, shape.e));
        ASSERT_TRUE(hashed.Reset(shape.n));
        ASSERT_TRUE(byShape.ByShape());
        while (hashed.Count() < shape.n) {
            uint64_t key = randomCube();
            if (hashed.Find(key) >= 0) continue;
            ASSERT_TRUE(hashed.Add(key));
            ASSERT_TRUE(byShape.Add(key));
        }
        for (int32_t j = 0; j < shape.n; ++j) {
            ASSERT_EQ(byShape.Find(hashed.KeyAt(j)), j);
            ASSERT_EQ(Adjacent(byShape, j), Adjacent(hashed, j));
        }
        for (int i = 0; i < 20000; ++i) {
            uint64_t key = randomCube();
            ASSERT_EQ(byShape.Find(key), hashed.Find(key));
        }
    }
}

TEST(CubeIndex, ShapeTableOnlyWhereItIsSmall) {
    CubeIndex index;
    // 2^16 cubes of 16 variables for 100 terms is too sparse for it.
    ASSERT_TRUE(index.Reset(100, 16, 0));
    EXPECT_FALSE(index.ByShape());
    ASSERT_TRUE(index.Reset(100000, 16, 0));
    EXPECT_TRUE(index.ByShape());
    ASSERT_TRUE(index.Reset(1 << 20, CubeIndex::kMaxShapeVariables + 1, 0));
    EXPECT_FALSE(index.ByShape());
    // Missing storage for it leaves the hash table: each allocation of the
    // reset in turn, until one runs untouched.
    for (long nth = 1;; ++nth) {
        CubeIndex fresh;
        bool made = false, fired = false;
        {
            test_alloc::FailGuard fail(nth);
            made = fresh.Reset(100000, 16, 0);
            fired = test_alloc::Fired();
        }
        if (!fired) {
            EXPECT_TRUE(made && fresh.ByShape());
            break;
        }
        // Without its keys the set cannot be made; without the shape's
        // tables it is the hash table.
        if (made) {
            EXPECT_FALSE(fresh.ByShape()) << nth;
        }
    }
}

TEST(CubeIndex, ResetOverUsedStorageHoldsNoOldCube) {
    // One set used again and again, as the chain does, across shapes and
    // layouts: each reset leaves only what is added after it.
    std::mt19937 rng(5);
    // By shape three times (the later ones in the first one's storage),
    // hashed twice (the second in the first one's slots), by shape again.
    struct Use { int32_t v, e, n; } uses[] = {{6, 2, 200}, {6, 1, 40}, {5, 1, 80}, {6, 1, 10}, {6, 1, 5}, {6, 1, 30}};
    CubeIndex index;
    for (const Use& use : uses) {
        std::vector<uint64_t> all = CubesOfShape(use.v, use.e);
        std::shuffle(all.begin(), all.end(), rng);
        size_t held = std::min(all.size(), static_cast<size_t>(use.n));
        ASSERT_TRUE(index.Reset(use.n, use.v, use.e));
        for (size_t i = 0; i < held; ++i) ASSERT_TRUE(index.Add(all[i]));
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(index.Find(all[i]), i < held ? static_cast<int32_t>(i) : -1) << use.v << " " << use.e;
        for (int32_t j = 0; j < index.Count(); ++j) {
            size_t neighbours = 0;
            for (size_t i = 0; i < held; ++i) neighbours += __builtin_popcountll(all[i] ^ index.KeyAt(j)) == 1;
            EXPECT_EQ(Adjacent(index, j).size(), neighbours);
        }
    }
}

TEST(CubeIndex, CubeOfAnotherShapeTurnsToTheHashTable) {
    CubeIndex index;
    ASSERT_TRUE(index.Reset(4, 3, 1));
    ASSERT_TRUE(index.Add(CubeIndex::MakeKey(1, 3)));
    ASSERT_TRUE(index.Add(CubeIndex::MakeKey(4, 6)));
    ASSERT_TRUE(index.ByShape());
    ASSERT_TRUE(index.Add(CubeIndex::MakeKey(5, 7)));  // nothing gone
    EXPECT_FALSE(index.ByShape());
    ASSERT_TRUE(index.Add(CubeIndex::MakeKey(0, 3)));
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(1, 3)), 0);
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(4, 6)), 1);
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(5, 7)), 2);
    EXPECT_EQ(Adjacent(index, 3), (std::vector<std::pair<int32_t, uint32_t>>{{0, 1u}}));
    CubeIndex other;
    other.Swap(index);
    EXPECT_EQ(other.Find(CubeIndex::MakeKey(0, 3)), 3);
    EXPECT_EQ(index.Find(CubeIndex::MakeKey(0, 3)), -1);
}

}  // namespace
