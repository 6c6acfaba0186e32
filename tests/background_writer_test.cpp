// Text written in the background against the same text written directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/listing/background_writer.h"
#include "engine/terms/generation_chain.h"
#include "engine/listing/generation_listing.h"
#include "engine/listing/growing_listing.h"
#include "platform/worker_pool.h"
#include "engine/listing/text_writer.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

std::string ReadBack(FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    return text;
}

// What a writer is given: text pieces of many lengths, each by one of the
// writer's ways (bytes, padded bytes, decimals, characters), in a seeded
// order; the expected text is built beside it.
void Feed(TextWriter& out, std::string& expected, uint32_t seed, size_t total) {
    std::mt19937 rng(seed);
    std::string source(3 << 20, '\0');
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + rng() % 26);
    // Lengths around the writer's boundaries: the short-copy limit, the
    // padded-copy limit, a whole piece and more than one.
    const size_t lengths[] = {0, 1, 15, 16, 17, 255, 256, 257, 4096, BackgroundWriter::kPieceBytes - 1,
                              BackgroundWriter::kPieceBytes, BackgroundWriter::kPieceBytes + 7, 2 * BackgroundWriter::kPieceBytes + 1};
    while (expected.size() < total) {
        switch (rng() % 4) {
        case 0: {
            size_t length = lengths[rng() % (sizeof lengths / sizeof lengths[0])];
            size_t from = rng() % (source.size() - length - kTextSlack);
            out.Bytes(source.data() + from, length);
            expected.append(source, from, length);
            break;
        }
        case 1: {
            size_t length = rng() % 300;
            size_t from = rng() % (source.size() - length - kTextSlack);
            out.PaddedBytes(source.data() + from, length);
            expected.append(source, from, length);
            break;
        }
        case 2: {
            int32_t v = static_cast<int32_t>(rng());
            out.SeparatorAndDecimal(v);
            expected += ", " + std::to_string(v);
            break;
        }
        default:
            out.Char('\n');
            expected += '\n';
            break;
        }
    }
}

TEST(BackgroundWriter, BothStreamsGetTheDirectText) {
    // Texts shorter than a piece, than the ring, and several rings long;
    // to two streams and to one.
    const size_t totals[] = {10, 300000, 5 * BackgroundWriter::kPieceBytes,
                             3 * BackgroundWriter::kPieces * BackgroundWriter::kPieceBytes};
    uint32_t seed = 1;
    for (size_t total : totals) {
        for (bool two : {true, false}) {
            FILE* a = std::tmpfile();
            FILE* b = two ? std::tmpfile() : nullptr;
            ASSERT_NE(a, nullptr);
            std::string expected;
            {
                TextWriter out(a, b);
                ASSERT_TRUE(out.WriteInBackground());
                Feed(out, expected, seed++, total);
            }
            EXPECT_TRUE(ReadBack(a) == expected) << total << " " << two;
            if (b != nullptr) {
                EXPECT_TRUE(ReadBack(b) == expected) << total;
            }
            std::fclose(a);
            if (b != nullptr) std::fclose(b);
        }
    }
}

TEST(BackgroundWriter, WithoutStreamsNothingStarts) {
    TextWriter out(nullptr, nullptr);
    EXPECT_FALSE(out.WriteInBackground());
    out.Bytes("lost", 4);
}

TEST(BackgroundWriter, FailedAllocationsWriteTheSameTextDirectly) {
    for (long nth = 1;; ++nth) {
        FILE* a = std::tmpfile();
        FILE* b = std::tmpfile();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        std::string expected;
        bool fired = false;
        {
            TextWriter out(a, b);
            {
                test_alloc::FailGuard fail(nth);
                out.WriteInBackground();
                fired = test_alloc::Fired();
            }
            Feed(out, expected, 7, 3 * BackgroundWriter::kPieceBytes);
        }
        EXPECT_TRUE(ReadBack(a) == expected) << nth;
        EXPECT_TRUE(ReadBack(b) == expected) << nth;
        std::fclose(a);
        std::fclose(b);
        if (!fired) {
            EXPECT_GT(nth, 1);
            break;
        }
    }
}

std::string Plain(const ImplicantList& list) {
    return Capture([](const void* p, FILE* out) {
        TextWriter writer(out);
        PrintGenerationsPlain(*static_cast<const ImplicantList*>(p), writer);
    }, &list);
}

// The listing made in the background with room for keptBytes of kept
// texts, as both streams get it.
void BackgroundListing(const ImplicantList& list, size_t keptBytes, std::string* first, std::string* second) {
    FILE* a = std::tmpfile();
    FILE* b = std::tmpfile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    {
        TextWriter both(a, b);
        both.WriteInBackground();
        PrintGenerationsKeeping(list, keptBytes, both);
    }
    *first = ReadBack(a);
    *second = ReadBack(b);
    std::fclose(a);
    std::fclose(b);
}

TEST(BackgroundWriter, ListingEqualsWalkedListing) {
    // A listing several rings long, its lines made by several threads
    // while the pieces are written: with kept texts of no bytes (every term
    // walked), of some (some generations kept) and of plenty.
    std::mt19937 rng(99);
    BoolFunction f;
    MakeFunction(f, 14, RandomOutputs(rng, 14, 0.7, 0.2));
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ASSERT_EQ(ReduceChain(list), 1);
    std::string plain = Plain(list);
    EXPECT_GT(plain.size(), 2 * BackgroundWriter::kPieces * BackgroundWriter::kPieceBytes);
    for (size_t keptBytes : {size_t(0), size_t(1) << 16, size_t(4) << 20, size_t(1) << 28}) {
        std::string first, second;
        BackgroundListing(list, keptBytes, &first, &second);
        EXPECT_TRUE(first == plain) << keptBytes;
        EXPECT_TRUE(second == plain) << keptBytes;
    }
}

TEST(BackgroundWriter, ListingWithFailedAllocationsIsTheSame) {
    // Whatever storage is missing, the listing's text is the same: without
    // the background writer, the lengths, the kept texts or the lists.
    std::mt19937 rng(5);
    BoolFunction f;
    MakeFunction(f, 12, RandomOutputs(rng, 12, 0.6, 0.1));
    ImplicantList list;
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ASSERT_EQ(ReduceChain(list), 1);
    std::string plain = Plain(list);
    for (long nth = 1;; ++nth) {
        std::string first, second;
        bool fired = false;
        {
            test_alloc::FailGuard fail(nth);
            BackgroundListing(list, size_t(1) << 24, &first, &second);
            fired = test_alloc::Fired();
        }
        EXPECT_TRUE(first == plain) << nth;
        EXPECT_TRUE(second == plain) << nth;
        if (!fired) break;
    }
}

// The listing written while the chain grows, as both streams get it, with
// the chain's result.
struct Grown {
    int reduced = 0;
    long allocations = 0;  // made while it ran
    std::string first, second;
};

Grown GrowAndList(ImplicantList& list, long failAt) {
    Grown grown;
    FILE* a = std::tmpfile();
    FILE* b = std::tmpfile();
    if (a == nullptr || b == nullptr) return grown;
    {
        TextWriter both(a, b);
        WorkerPool workers(3);
        GrowingListing listing(both, &workers);
        test_alloc::FailGuard fail(failAt, true);
        {
            ChainReducer reducer(list, &workers);
            ChainReducer::Result step;
            while ((step = reducer.Step()) == ChainReducer::kCombined) listing.Add(reducer.Combined());
            grown.reduced = step == ChainReducer::kComplete ? 1 : 0;
        }
        listing.Finish(list);
        grown.allocations = test_alloc::NothrowCount();
    }
    grown.first = ReadBack(a);
    grown.second = ReadBack(b);
    std::fclose(a);
    std::fclose(b);
    return grown;
}

TEST(GrowingListing, EqualsTheListingOfTheWholeChain) {
    // Long enough to be written while it grows, and too short.
    for (int32_t vars : {14, 9}) {
        std::mt19937 rng(17);
        BoolFunction f;
        MakeFunction(f, vars, RandomOutputs(rng, vars, 0.7, 0.2));
        ImplicantList list;
        ASSERT_EQ(BuildGenerationZero(list, f), 1);
        Grown grown = GrowAndList(list, 0);
        ASSERT_EQ(grown.reduced, 1);
        std::string plain = Plain(list);
        EXPECT_TRUE(grown.first == plain) << vars;
        EXPECT_TRUE(grown.second == plain) << vars;
        if (vars == 14) {
            EXPECT_GT(static_cast<int64_t>(list.count + list.next->count + list.next->next->count),
                      kBackgroundListingTerms);
        }
    }
}

TEST(GrowingListing, ShortStorageListsWhatWasBuilt) {
    // From the n-th allocation on every one fails, in the chain or in the
    // listing: the listing is always that of the chain as far as it got.
    std::mt19937 rng(23);
    BoolFunction f;
    MakeFunction(f, 13, RandomOutputs(rng, 13, 0.75, 0.15));
    ImplicantList whole;
    ASSERT_EQ(BuildGenerationZero(whole, f), 1);
    Grown complete = GrowAndList(whole, 0);
    ASSERT_EQ(complete.reduced, 1);
    long allocations = complete.allocations;
    ASSERT_GT(allocations, kBackgroundListingTerms);
    for (long nth = 1; nth < allocations; nth += 1 + nth / 3) {
        ImplicantList list;
        ASSERT_EQ(BuildGenerationZero(list, f), 1);
        Grown grown = GrowAndList(list, nth);
        std::string plain = Plain(list);
        EXPECT_TRUE(grown.first == plain) << nth;
        EXPECT_TRUE(grown.second == plain) << nth;
    }
}

}  // namespace
