#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/terms/implicant.h"
#include "engine/listing/term_text.h"
#include "engine/listing/text_writer.h"
#include "tests/support/reference_terms.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

struct Term {
    Implicant t;
    Term(int32_t s, int32_t n) { t.MakeStateTerm(s, n); }
};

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
    EXPECT_EQ(Pattern(&none.t), "");
    EXPECT_EQ(Minterms(&none.t), "0");
}

TEST(Implicant, Adjacency) {
    Term s0(0, 3), s1(1, 3), s3(3, 3), s7(7, 3), s0b(0, 3), e1(0, 0), e2(0, 0);
    EXPECT_EQ(IsAdjacent(&s1.t, &s3.t), 1);
    EXPECT_EQ(IsAdjacent(&s0.t, &s0b.t), 0);  // no difference
    EXPECT_EQ(IsAdjacent(&s0.t, &s3.t), 0);   // two differences
    EXPECT_EQ(IsAdjacent(&e1.t, &e2.t), 0);
    EXPECT_EQ(IsSameTerm(&e1.t, &e2.t), 1);
    Implicant* m13 = Merge(&s1.t, &s3.t);
    ASSERT_NE(m13, nullptr);
    EXPECT_EQ(IsAdjacent(m13, &s7.t), 0);     // masks differ
    EXPECT_EQ(IsSameTerm(m13, &s1.t), 0);
    delete m13;
}

TEST(Implicant, MergeOrdersParentsByKeyAndMarksThem) {
    Term s3(3, 3), s1(1, 3);
    Implicant* m = Merge(&s3.t, &s1.t);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->left, &s1.t);
    EXPECT_EQ(m->right, &s3.t);
    EXPECT_EQ(m->key, 3);
    EXPECT_EQ(m->combined, 0);
    EXPECT_EQ(s1.t.combined, 1);
    EXPECT_EQ(s3.t.combined, 1);
    EXPECT_EQ(Pattern(m), "0-1");
    EXPECT_EQ(Minterms(m), "1, 3");
    delete m;
}

TEST(Implicant, SameCubeByDifferentRoutes) {
    Term s0(0, 2), s1(1, 2), s2(2, 2), s3(3, 2);
    Implicant* m01 = Merge(&s0.t, &s1.t);
    Implicant* m23 = Merge(&s2.t, &s3.t);
    Implicant* m02 = Merge(&s0.t, &s2.t);
    Implicant* m13 = Merge(&s1.t, &s3.t);
    Implicant* a = Merge(m01, m23);
    Implicant* b = Merge(m02, m13);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(IsSameTerm(a, b), 1);
    EXPECT_EQ(Minterms(a), "0, 1, 2, 3");
    EXPECT_EQ(Minterms(b), "0, 2, 1, 3");
    EXPECT_EQ(Pattern(a), "--");
    for (Implicant* t : {a, b, m01, m23, m02, m13}) delete t;
}

TEST(Implicant, FailedMergeMarksNothing) {
    Term s1(1, 3), s3(3, 3);
    long live = test_alloc::Live();
    // Each allocation of the merge in turn, until one runs untouched.
    for (long nth = 1;; ++nth) {
        Implicant* t = nullptr;
        bool fired = false;
        {
            test_alloc::FailGuard fail(nth);
            t = Merge(&s1.t, &s3.t);
            fired = test_alloc::Fired();
        }
        if (!fired) {
            ASSERT_NE(t, nullptr);
            EXPECT_GT(nth, 1);
            delete t;
            break;
        }
        EXPECT_EQ(t, nullptr) << nth;
        EXPECT_EQ(s1.t.combined, 0);
        EXPECT_EQ(s3.t.combined, 0);
        EXPECT_EQ(test_alloc::Live(), live);
    }
}

}  // namespace

namespace {

// A term over n variables with random values and mask, and random tail bits
// beyond n that the word-wise operations must ignore.
struct RandomTerm {
    Implicant t;
    RandomTerm(std::mt19937& rng, int32_t n, uint32_t maskBits) {
        t.bits.Create(n);
        t.mask.Create(n);
        for (int32_t w = 0; w < t.bits.wordCount; ++w) {
            t.bits.words[w] = static_cast<uint32_t>(rng());
            t.mask.words[w] = static_cast<uint32_t>(rng()) | maskBits;
        }
        for (int32_t v = 0; v < n; ++v)
            if (t.mask.Get(v) == 0) t.bits.Clear(v);
        t.key = static_cast<int32_t>(rng() & 0xFFFF);
    }
};

TEST(Implicant, WordWiseOperationsMatchTheBitwiseReference) {
    std::mt19937 rng(99);
    int adjacent = 0, same = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        int32_t n = trial % 70;
        RandomTerm a(rng, n, trial % 2 ? 0xFFFFFFFFu : 0u), b(rng, n, 0);
        // Make b a near copy of a often enough to meet adjacent and equal pairs.
        if (trial % 3 != 0) {
            for (int32_t w = 0; w < a.t.bits.wordCount; ++w) {
                b.t.mask.words[w] = a.t.mask.words[w] ^ (static_cast<uint32_t>(rng()) & 0x80000000u);
                b.t.bits.words[w] = a.t.bits.words[w];
            }
            if (n > 0 && trial % 2) b.t.bits.Put(trial % n, 1 - a.t.bits.Get(trial % n));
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
        Implicant* fast = Merge(&a.t, &b.t);
        Implicant* plain = MergeBitwise(&a.t, &b.t);
        ASSERT_TRUE(fast && plain);
        EXPECT_EQ(IsSameTermBitwise(fast, plain), 1) << trial;
        EXPECT_EQ(fast->key, plain->key);
        for (int32_t v = 0; v < n; ++v) ASSERT_EQ(fast->mask.Get(v), plain->mask.Get(v)) << trial << " " << v;
        if (n <= 32) {
            // From the known cube: the same term, whole words (tails too).
            Implicant* known = MergeIntoCube(&a.t, &b.t, CubeBits(fast), CubeMask(fast));
            ASSERT_TRUE(known);
            EXPECT_EQ(known->key, fast->key);
            EXPECT_EQ(known->left, fast->left);
            for (int32_t w = 0; w < fast->bits.wordCount; ++w) {
                EXPECT_EQ(known->bits.words[w], fast->bits.words[w]) << trial;
                EXPECT_EQ(known->mask.words[w], fast->mask.words[w]) << trial;
            }
            delete known;
        }
        delete fast;
        delete plain;
    }
    EXPECT_GT(adjacent, 200);
    EXPECT_GT(same, 200);
}

}  // namespace
