// The indexed generation chain against the plain one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"
#include "tests/support/test_functions.h"

namespace {

TEST(ChainIdentity, IndexedChainEqualsPlainChain) {
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 120; ++trial) {
        int32_t vars = trial % 11;
        double ones = 0.2 + 0.1 * (trial % 6);
        std::string outputs = RandomOutputs(rng, vars, ones, trial % 3 == 0 ? 0.0 : 0.1);
        BoolFunction f;
        MakeFunction(f, vars, outputs);
        TermArena fastArena;
        ImplicantList fast(fastArena);
        TermArena plainArena;
        ImplicantList plain(plainArena);
        ASSERT_EQ(BuildGenerationZero(fast, f), 1);
        ASSERT_EQ(BuildGenerationZero(plain, f), 1);
        ReduceChain(fast);
        ReduceChainPlain(plain);
        // The listing shows the terms in order with their combined marks.
        ASSERT_EQ(GenerationsText(fast), GenerationsText(plain)) << vars << " " << outputs;
    }
}

TEST(ChainIdentity, SymmetricFunction) {
    std::string outputs = CountRangeOutputs(9, 3, 6);
    BoolFunction f;
    MakeFunction(f, 9, outputs);
    TermArena fastArena;
    ImplicantList fast(fastArena);
    TermArena plainArena;
    ImplicantList plain(plainArena);
    BuildGenerationZero(fast, f);
    BuildGenerationZero(plain, f);
    ReduceChain(fast);
    ReduceChainPlain(plain);
    EXPECT_EQ(GenerationsText(fast), GenerationsText(plain));
}

// The chain as its definition builds it, with hash maps: for the terms j
// in order, each adjacent term k after j in order, the merged cube appended
// at its first occurrence. A term is its cube, its parents' positions and
// whether it was combined.
struct ReferenceTerm {
    uint64_t cube;
    int32_t left, right;
    bool combined;
};

std::vector<std::vector<ReferenceTerm>> ReferenceChain(const BoolFunction& f) {
    std::vector<std::vector<ReferenceTerm>> chain(1);
    uint32_t all = f.varCount == 32 ? ~0u : (1u << f.varCount) - 1;
    for (int32_t s = 0; s < f.stateCount; ++s)
        if (!(f.values.Get(s) == 0 && f.careMask.Get(s) == 1))
            chain[0].push_back({(uint64_t(all) << 32) | static_cast<uint32_t>(s), -1, -1, false});
    for (;;) {
        std::vector<ReferenceTerm>& list = chain.back();
        std::unordered_map<uint64_t, int32_t> at, merged;
        for (int32_t j = 0; j < static_cast<int32_t>(list.size()); ++j) at[list[j].cube] = j;
        std::vector<ReferenceTerm> next;
        for (int32_t j = 0; j < static_cast<int32_t>(list.size()); ++j) {
            uint32_t mask = static_cast<uint32_t>(list[j].cube >> 32);
            std::vector<std::pair<int32_t, uint32_t>> after;
            for (uint32_t v = 1; v != 0 && v <= mask; v <<= 1) {
                if ((mask & v) == 0) continue;
                auto k = at.find(list[j].cube ^ v);
                if (k != at.end() && k->second > j) after.push_back({k->second, v});
            }
            std::sort(after.begin(), after.end());
            for (auto [k, v] : after) {
                list[j].combined = list[k].combined = true;
                uint64_t cube = list[j].cube & ~((uint64_t(v) << 32) | v);
                if (merged.count(cube) != 0) continue;
                merged[cube] = static_cast<int32_t>(next.size());
                next.push_back({cube, j, k, false});
            }
        }
        if (next.empty()) return chain;
        chain.push_back(std::move(next));
    }
}

TEST(ChainIdentity, LongGenerationsEqualTheReferenceChain) {
    // Generations long enough to have their partners found ahead, and the
    // pages of the arena's blocks brought in by the workers.
    std::mt19937 rng(77);
    BoolFunction f;
    MakeFunction(f, 14, RandomOutputs(rng, 14, 0.75, 0.15));
    TermArena arena;
    ImplicantList list(arena);
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    WorkerPool workers(3);
    arena.PrefaultWith(&workers);
    int reduced = ReduceChain(list, &workers);
    arena.FinishPrefault();
    ASSERT_EQ(reduced, 1);
    std::vector<std::vector<ReferenceTerm>> reference = ReferenceChain(f);
    size_t longest = 0, g = 0;
    for (const ImplicantList* gen = &list; gen != nullptr; gen = gen->next, ++g) {
        ASSERT_LT(g, reference.size());
        ASSERT_EQ(static_cast<size_t>(gen->count), reference[g].size()) << g;
        longest = std::max(longest, reference[g].size());
        for (int32_t i = 0; i < gen->count; ++i) {
            const Implicant* t = gen->TermAt(i);
            const ReferenceTerm& r = reference[g][i];
            ASSERT_EQ((uint64_t(CubeMask(t)) << 32) | CubeBits(t), r.cube) << g << " " << i;
            ASSERT_EQ(t->combined != 0, r.combined) << g << " " << i;
            if (g > 0) {
                // The parents in key order: the earlier-listed one is j.
                int32_t j = std::min(t->left->index, t->right->index), k = std::max(t->left->index, t->right->index);
                ASSERT_EQ(j, r.left) << g << " " << i;
                ASSERT_EQ(k, r.right) << g << " " << i;
            }
        }
    }
    EXPECT_EQ(g, reference.size());
    EXPECT_GE(longest, size_t(2) * 16384);
}

}  // namespace
