/*
 * Builds terms from state numbers or from random words, compares, merges and prints them, and
 * holds the results against literal texts or slower bit-by-bit versions. A merged term points at
 * its two parents and marks them, so the parents are declared first and outlive it, and terms made
 * by an arena go back to that arena. Allocation failures are injected through test_alloc, whose
 * live count also shows whether storage is left over. The last group exists only in sanitized
 * builds and expects the process to die when a freed term is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/terms/implicant.h"
#include "engine/terms/term_arena.h"
#include "engine/listing/term_text.h"
#include "engine/listing/text_writer.h"
#include "tests/support/reference_terms.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

// Holds a single-state term by value, without an arena, so that it can serve as a merge parent
// that nobody frees: Term(5, 3) is state 5 over three variables, 101.
struct Term {
    Implicant t;
    Term(int32_t s, int32_t n) { t.MakeStateTerm(s, n); }
};

// The lambda captures nothing; the term reaches it through the void pointer and is cast back
// there.
std::string Pattern(const Implicant* t) {
    return Capture([](const void* w, FILE* out) {
        TextWriter writer(out);
        PrintPattern(static_cast<const Implicant*>(w), writer);
    }, t);
}
std::string Minterms(const Implicant* t) {
    return Capture([](const void* w, FILE* out) {
        TextWriter writer(out);
        PrintMinterms(static_cast<const Implicant*>(w), writer);
    }, t);
}

TEST(Implicant, StateTermTexts) {
    Term five(5, 3), none(0, 0);
    EXPECT_EQ(Pattern(&five.t), "101");
    EXPECT_EQ(Minterms(&five.t), "5");
    // Without variables there is no character to print, yet the term still covers one state, 0.
    EXPECT_EQ(Pattern(&none.t), "");
    EXPECT_EQ(Minterms(&none.t), "0");
}

TEST(Implicant, Adjacency) {
    Term s0(0, 3), s1(1, 3), s3(3, 3), s7(7, 3), s0b(0, 3), e1(0, 0), e2(0, 0);
    // 001 and 011 differ in one variable only, which is the condition for merging.
    EXPECT_EQ(IsAdjacent(&s1.t, &s3.t), 1);
    EXPECT_EQ(IsAdjacent(&s0.t, &s0b.t), 0);  // no difference
    EXPECT_EQ(IsAdjacent(&s0.t, &s3.t), 0);   // two differences
    // Terms without variables have nothing to differ in, so they are equal but not adjacent.
    EXPECT_EQ(IsAdjacent(&e1.t, &e2.t), 0);
    EXPECT_EQ(IsSameTerm(&e1.t, &e2.t), 1);
    TermArena arena;
    Implicant* m13 = Merge(&s1.t, &s3.t, arena);
    ASSERT_NE(m13, nullptr);
    // m13 is 0-1 and s7 is 111: variable 1 is free in one and fixed in the other.
    EXPECT_EQ(IsAdjacent(m13, &s7.t), 0);     // masks differ
    EXPECT_EQ(IsSameTerm(m13, &s1.t), 0);
    arena.FreeTerm(m13);
}

TEST(Implicant, MergeOrdersParentsByKeyAndMarksThem) {
    // The parents are given in descending order, so the merge has to swap them to put state 1 on
    // the left.
    Term s3(3, 3), s1(1, 3);
    TermArena arena;
    Implicant* m = Merge(&s3.t, &s1.t, arena);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->left, &s1.t);
    EXPECT_EQ(m->right, &s3.t);
    EXPECT_EQ(m->key, 3);
    // The mark belongs to the parents, which are now part of a larger term; the new term has not
    // been combined itself.
    EXPECT_EQ(m->combined, 0);
    EXPECT_EQ(s1.t.combined, 1);
    EXPECT_EQ(s3.t.combined, 1);
    EXPECT_EQ(Pattern(m), "0-1");
    EXPECT_EQ(Minterms(m), "1, 3");
    arena.FreeTerm(m);
}

TEST(Implicant, SameCubeByDifferentRoutes) {
    Term s0(0, 2), s1(1, 2), s2(2, 2), s3(3, 2);
    TermArena arena;
    // Two routes to the same square: 0- with 1-, and -0 with -1. Each state term goes into two
    // merges, so a mark must not stop a term from being merged again.
    Implicant* m01 = Merge(&s0.t, &s1.t, arena);
    Implicant* m23 = Merge(&s2.t, &s3.t, arena);
    Implicant* m02 = Merge(&s0.t, &s2.t, arena);
    Implicant* m13 = Merge(&s1.t, &s3.t, arena);
    Implicant* a = Merge(m01, m23, arena);
    Implicant* b = Merge(m02, m13, arena);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(IsSameTerm(a, b), 1);
    EXPECT_EQ(Minterms(a), "0, 1, 2, 3");
    // The states are listed through the parents, left one first, so the order shows the route even
    // though both terms are the same cube.
    EXPECT_EQ(Minterms(b), "0, 2, 1, 3");
    EXPECT_EQ(Pattern(a), "--");
    for (Implicant* t : {a, b, m01, m23, m02, m13}) arena.FreeTerm(t);
    EXPECT_EQ(arena.LiveTerms(), 0);
}

TEST(Implicant, FailedMergeMarksNothing) {
    // Each allocation of the merge in turn, until one runs untouched: the
    // term and its two arrays, each from the plain heap, or the first blocks
    // of a pooled arena. None leaves a term or a mark behind.
    for (TermArena::Heap heap : {TermArena::kPlainHeap, TermArena::kPooled}) {
        // Fresh parents for each heap, because the merge that finally succeeds marks them.
        Term s1(1, 3), s3(3, 3);
        TermArena arena(heap);
        long live = test_alloc::Live();
        long nth = 1;
        for (;; ++nth) {
            Implicant* t = nullptr;
            bool fired = false;
            {
                // The guard covers the merge alone, so the checks after the block run with
                // allocations working again.
                test_alloc::FailGuard fail(nth);
                t = Merge(&s1.t, &s3.t, arena);
                fired = test_alloc::Fired();
            }
            if (!fired) {
                ASSERT_NE(t, nullptr);
                arena.FreeTerm(t);
                break;
            }
            EXPECT_EQ(t, nullptr) << nth;
            EXPECT_EQ(s1.t.combined, 0);
            EXPECT_EQ(s3.t.combined, 0);
            EXPECT_EQ(arena.LiveTerms(), 0);
            // A pooled arena may keep a block it obtained before the failure, so the live count is
            // compared for the plain heap only.
            if (heap == TermArena::kPlainHeap) {
                EXPECT_EQ(test_alloc::Live(), live) << nth;
            }
        }
        // The last pass met no failure, so nth - 1 is the number of allocations a merge makes.
        EXPECT_EQ(nth - 1, heap == TermArena::kPlainHeap ? 3 : 2);
    }
}

}  // namespace

namespace {

// A term over n variables with random values and mask, and random tail bits
// beyond n that the word-wise operations must ignore.
struct RandomTerm {
    Implicant t;
    // maskBits is ORed into each mask word: all ones fixes every variable, 0 leaves the mask
    // random.
    RandomTerm(std::mt19937& rng, int32_t n, uint32_t maskBits) {
        t.bits.Create(n);
        t.mask.Create(n);
        for (int32_t w = 0; w < t.bits.wordCount; ++w) {
            t.bits.words[w] = static_cast<uint32_t>(rng());
            t.mask.words[w] = static_cast<uint32_t>(rng()) | maskBits;
        }
        // A free variable has its bit cleared, so that equal cubes have equal bits. Only the n
        // real variables are treated; the tail stays random.
        for (int32_t v = 0; v < n; ++v)
            if (t.mask.Get(v) == 0) t.bits.Clear(v);
        t.key = static_cast<int32_t>(rng() & 0xFFFF);
    }
};

TEST(Implicant, WordWiseOperationsMatchTheBitwiseReference) {
    std::mt19937 rng(99);
    TermArena arena;
    int adjacent = 0, same = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        // Lengths run from 0 to 69, which takes the arrays from no word to three.
        int32_t n = trial % 70;
        RandomTerm a(rng, n, trial % 2 ? 0xFFFFFFFFu : 0u), b(rng, n, 0);
        // Make b a near copy of a often enough to meet adjacent and equal pairs.
        if (trial % 3 != 0) {
            for (int32_t w = 0; w < a.t.bits.wordCount; ++w) {
                // Flips bit 31 of the mask word about half the time. With n = 10 that is a tail
                // bit and must change nothing; with n = 40, in the first word, it is variable 31
                // and makes the masks differ.
                b.t.mask.words[w] = a.t.mask.words[w] ^ (static_cast<uint32_t>(rng()) & 0x80000000u);
                b.t.bits.words[w] = a.t.bits.words[w];
            }
            // Odd trials gave a a full mask, so changing this one variable makes the pair adjacent
            // unless the masks now differ.
            if (n > 0 && trial % 2) b.t.bits.Put(trial % n, 1 - a.t.bits.Get(trial % n));
            // The mask flip may have freed a variable whose bit was copied as 1, so the bits are
            // cleared again.
            for (int32_t v = 0; v < n; ++v)
                if (b.t.mask.Get(v) == 0) b.t.bits.Clear(v);
        }
        std::string pattern;
        for (int32_t v = n - 1; v >= 0; --v) pattern += a.t.mask.Get(v) == 0 ? '-' : (a.t.bits.Get(v) ? '1' : '0');
        if (trial < 400) {
            ASSERT_EQ(Pattern(&a.t), pattern) << trial;  // both ways of printing, n up to 70
        }
        ASSERT_EQ(IsAdjacent(&a.t, &b.t), IsAdjacentBitwise(&a.t, &b.t)) << trial;
        ASSERT_EQ(IsSameTerm(&a.t, &b.t), IsSameTermBitwise(&a.t, &b.t)) << trial;
        adjacent += IsAdjacent(&a.t, &b.t);
        same += IsSameTerm(&a.t, &b.t);
        if (!IsAdjacent(&a.t, &b.t)) continue;
        Implicant* fast = Merge(&a.t, &b.t, arena);
        Implicant* plain = MergeBitwise(&a.t, &b.t);
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(IsSameTermBitwise(fast, plain), 1) << trial;
        EXPECT_EQ(fast->key, plain->key);
        for (int32_t v = 0; v < n; ++v) ASSERT_EQ(fast->mask.Get(v), plain->mask.Get(v)) << trial << " " << v;
        // Up to 32 variables the cube's bits and mask each fit in one 32-bit word.
        if (n <= 32) {
            // From the known cube: the same term, whole words (tails too).
            Implicant* known = MergeIntoCube(&a.t, &b.t, CubeBits(fast), CubeMask(fast), arena);
            ASSERT_TRUE(known);
            EXPECT_EQ(known->key, fast->key);
            EXPECT_EQ(known->left, fast->left);
            for (int32_t w = 0; w < fast->bits.wordCount; ++w) {
                EXPECT_EQ(known->bits.words[w], fast->bits.words[w]) << trial;
                EXPECT_EQ(known->mask.words[w], fast->mask.words[w]) << trial;
            }
            arena.FreeTerm(known);
        }
        arena.FreeTerm(fast);
        // The reference merge takes no arena, so its term is deleted directly.
        delete plain;
    }
    // Without enough adjacent and equal pairs the comparisons above would pass while testing
    // little.
    EXPECT_GT(adjacent, 200);
    EXPECT_GT(same, 200);
}

}  // namespace

namespace {

TEST(TermArena, MakesAndFreesTermsOfEveryLength) {
    // Arrays of up to two words are cells of the arena's; longer ones come
    // from the heap. Whatever the heap, freeing every term and then the
    // arena leaves nothing behind.
    for (TermArena::Heap heap : {TermArena::kPooled, TermArena::kPlainHeap}) {
        long live = test_alloc::Live();
        {
            TermArena arena(heap);
            EXPECT_EQ(arena.From(), heap);
            Implicant* terms[8];
            int made = 0;
            // The lengths sit on both sides of the word boundaries: 32 needs one word, 33 two, 64
            // two and 65 three.
            for (int32_t n : {0, 1, 31, 32, 33, 64, 65, 100}) {
                Implicant* t = arena.NewTerm(n);
                ASSERT_NE(t, nullptr) << n;
                EXPECT_EQ(t->bits.bitCount, n);
                EXPECT_EQ(t->mask.wordCount, (n + 31) / 32);
                EXPECT_TRUE(t->left == nullptr && t->right == nullptr && t->combined == 0 && t->key == 0);
                t->SetState(5);
                // A state is cut to the term's variables: 5 is 101, so one variable keeps 1, none
                // keeps 0, and 31 or more keep 5.
                EXPECT_EQ(CubeBits(t), n == 0 ? 0u : n < 3 ? 1u : 5u) << n;
                terms[made++] = t;
            }
            EXPECT_EQ(arena.LiveTerms(), 8);
            for (Implicant* t : terms) arena.FreeTerm(t);
            arena.FreeTerm(nullptr);
            EXPECT_EQ(arena.LiveTerms(), 0);
            // Only the plain heap has given everything back by now; a pooled arena is checked once
            // it has been destroyed, below.
            if (heap == TermArena::kPlainHeap) {
                EXPECT_EQ(test_alloc::Live(), live);
            }
        }
        EXPECT_EQ(test_alloc::Live(), live);
    }
}

}  // namespace

#if defined(TARVOLIN_SANITIZED)
namespace {

TEST(TermArenaDeathTest, AFreedTermOfAPooledArenaIsReportedWhenRead) {
    // The threadsafe style runs the test again in a new process for the statement that has to die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The arena keeps the cells of freed terms for the next ones, but the
    // address checker sees them as freed: the cell and its arrays' words.
    EXPECT_DEATH(
        {
            TermArena arena;
            Implicant* t = arena.NewTerm(3);
            arena.FreeTerm(t);
            std::printf("%d\n", static_cast<int>(reinterpret_cast<volatile Implicant*>(t)->key));
        },
        "use-after-poison");
    // The array's address is taken before the term is freed, so that the read hits the words and
    // not the term's own cell. The volatile access keeps the compiler from dropping the read.
    EXPECT_DEATH(
        {
            TermArena arena;
            Implicant* t = arena.NewTerm(3);
            uint32_t* words = t->bits.words;
            arena.FreeTerm(t);
            std::printf("%u\n", static_cast<unsigned>(*reinterpret_cast<volatile uint32_t*>(words)));
        },
        "use-after-poison");
}

}  // namespace
#endif
