// The generation listing against the plain one, which walks every term down
// to generation 0: copied from kept texts or walked, written directly or in
// the background with any number of workers, with storage missing, and
// written while its chain grows.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/listing/background_writer.h"
#include "engine/listing/generation_listing.h"
#include "engine/listing/growing_listing.h"
#include "engine/listing/text_writer.h"
#include "engine/terms/generation_chain.h"
#include "platform/worker_pool.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

std::string Listing(const ImplicantList& list, size_t keptBytes, bool plain) {
    struct What { const ImplicantList* list; size_t keptBytes; bool plain; } what{&list, keptBytes, plain};
    return Capture([](const void* p, FILE* out) {
        const What& w = *static_cast<const What*>(p);
        TextWriter writer(out);
        if (w.plain)
            PrintGenerationsPlain(*w.list, writer);
        else
            PrintGenerationsKeeping(*w.list, w.keptBytes, writer);
    }, &what);
}

TEST(Listing, CopiedEqualsWalked) {
    // Kept texts of no bytes (every term walked), of a few (some generations
    // kept, others too large) and of plenty.
    std::mt19937 rng(4321);
    for (int trial = 0; trial < 60; ++trial) {
        int32_t vars = 2 + trial % 10;
        BoolFunction f;
        MakeFunction(f, vars, RandomOutputs(rng, vars, 0.3 + 0.1 * (trial % 5), 0.1));
        TermArena arena;
        ImplicantList list(arena);
        ASSERT_EQ(BuildGenerationZero(list, f), 1);
        ReduceChain(list);
        std::string plain = Listing(list, 0, true);
        for (size_t keptBytes : {size_t(0), size_t(64), size_t(1000), size_t(20000), size_t(1) << 26})
            ASSERT_EQ(Listing(list, keptBytes, false), plain) << trial << " " << keptBytes;
    }
}

std::string Plain(const ImplicantList& list) {
    return Capture([](const void* p, FILE* out) {
        TextWriter writer(out);
        PrintGenerationsPlain(*static_cast<const ImplicantList*>(p), writer);
    }, &list);
}

// The listing made in the background with room for keptBytes of kept
// texts and the given workers, as both streams get it.
void BackgroundListing(const ImplicantList& list, size_t keptBytes, WorkerPool* pool, std::string* first,
                       std::string* second) {
    FILE* a = std::tmpfile();
    FILE* b = std::tmpfile();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    {
        TextWriter both(a, b);
        both.WriteInBackground();
        PrintGenerationsKeeping(list, keptBytes, both, pool);
    }
    *first = ReadBack(a);
    *second = ReadBack(b);
    std::fclose(a);
    std::fclose(b);
}

TEST(Listing, InTheBackgroundEqualsWalkedListing) {
    // A listing several rings long, its lines made by several threads
    // while the pieces are written: with kept texts of no bytes (every term
    // walked), of some (some generations kept) and of plenty; with no
    // worker, one, and several.
    std::mt19937 rng(99);
    BoolFunction f;
    MakeFunction(f, 14, RandomOutputs(rng, 14, 0.7, 0.2));
    TermArena arena;
    ImplicantList list(arena);
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ASSERT_EQ(ReduceChain(list), 1);
    std::string plain = Plain(list);
    EXPECT_GT(plain.size(), 2 * BackgroundWriter::kPieces * BackgroundWriter::kPieceBytes);
    for (int32_t workers : {0, 1, 4}) {
        WorkerPool pool(workers);
        for (size_t keptBytes : {size_t(0), size_t(1) << 16, size_t(4) << 20, size_t(1) << 28}) {
            std::string first, second;
            BackgroundListing(list, keptBytes, &pool, &first, &second);
            EXPECT_TRUE(first == plain) << workers << " " << keptBytes;
            EXPECT_TRUE(second == plain) << workers << " " << keptBytes;
        }
    }
}

TEST(Listing, WithFailedAllocationsIsTheSame) {
    // Whatever storage is missing, the listing's text is the same: without
    // the background writer, the lengths, the kept texts or the lists.
    std::mt19937 rng(5);
    BoolFunction f;
    MakeFunction(f, 12, RandomOutputs(rng, 12, 0.6, 0.1));
    TermArena arena;
    ImplicantList list(arena);
    ASSERT_EQ(BuildGenerationZero(list, f), 1);
    ASSERT_EQ(ReduceChain(list), 1);
    std::string plain = Plain(list);
    WorkerPool pool(3);
    for (long nth = 1;; ++nth) {
        std::string first, second;
        bool fired = false;
        {
            test_alloc::FailGuard fail(nth);
            BackgroundListing(list, size_t(1) << 24, &pool, &first, &second);
            fired = test_alloc::Fired();
        }
        EXPECT_TRUE(first == plain) << nth;
        EXPECT_TRUE(second == plain) << nth;
        if (!fired) break;
    }
}

// The listing written while the chain grows, as both streams get it, with
// the chain's result; the workers bring in the pages of the chain's arena
// meanwhile, as in the program.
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
        list.Arena().PrefaultWith(&workers);
        {
            ChainReducer reducer(list, &workers);
            ChainReducer::Result step;
            while ((step = reducer.Step()) == ChainReducer::kCombined) listing.Add(reducer.Combined());
            grown.reduced = step == ChainReducer::kComplete ? 1 : 0;
        }
        listing.Finish(list);
        list.Arena().FinishPrefault();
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
        TermArena arena;
        ImplicantList list(arena);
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
    // The terms come from the plain heap, so that the failures reach into
    // every generation, and from a pooled arena, whose blocks fail.
    std::mt19937 rng(23);
    BoolFunction f;
    MakeFunction(f, 13, RandomOutputs(rng, 13, 0.75, 0.15));
    for (TermArena::Heap heap : {TermArena::kPlainHeap, TermArena::kPooled}) {
        TermArena wholeArena(heap);
        ImplicantList whole(wholeArena);
        ASSERT_EQ(BuildGenerationZero(whole, f), 1);
        Grown complete = GrowAndList(whole, 0);
        ASSERT_EQ(complete.reduced, 1);
        long allocations = complete.allocations;
        if (heap == TermArena::kPlainHeap) {
            ASSERT_GT(allocations, kBackgroundListingTerms);
        }
        for (long nth = 1; nth < allocations; nth += 1 + nth / 3) {
            TermArena arena(heap);
            ImplicantList list(arena);
            ASSERT_EQ(BuildGenerationZero(list, f), 1);
            Grown grown = GrowAndList(list, nth);
            std::string plain = Plain(list);
            EXPECT_TRUE(grown.first == plain) << heap << " " << nth;
            EXPECT_TRUE(grown.second == plain) << heap << " " << nth;
        }
    }
}

}  // namespace
