#include <gtest/gtest.h>

#include <cstring>

#include "containers/array_table.h"
#include "containers/bit_array.h"
#include "containers/growable_array.h"
#include "containers/pointer_array.h"
#include "tarvolin/outcome.h"
#include "tests/support/test_allocator.h"

namespace {

TEST(BitArray, CreateSizesWordsByBitCount) {
    struct Case { int32_t bits; int32_t words; } cases[] = {
        {0, 0}, {1, 1}, {31, 1}, {32, 1}, {33, 2}, {64, 2}, {65, 3}, {-5, 0}};
    for (const Case& c : cases) {
        BitArray a;
        ASSERT_EQ(a.Create(c.bits), 1) << c.bits;
        EXPECT_EQ(a.wordCount, c.words) << c.bits;
        EXPECT_EQ(a.bitCount, c.bits < 0 ? 0 : c.bits) << c.bits;
        EXPECT_EQ(a.words == nullptr, c.words == 0) << c.bits;
    }
}

TEST(BitArray, OutOfRangeAccessIsIgnored) {
    BitArray a;
    ASSERT_EQ(a.Create(40), 1);
    a.Fill(0);
    for (int32_t i : {-1, 40, 41, 1000}) {
        a.Set(i);
        a.Put(i, 1);
        EXPECT_EQ(a.Get(i), -1) << i;
    }
    for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(a.words[i], 0u);
    a.Set(39);
    a.Set(0);
    EXPECT_EQ(a.Get(39), 1);
    EXPECT_EQ(a.Get(0), 1);
    EXPECT_EQ(a.Get(38), 0);
    a.Clear(39);
    a.Clear(-1);
    EXPECT_EQ(a.Get(39), 0);
    EXPECT_EQ(a.Get(0), 1);
}

TEST(BitArray, FillWritesWholeWords) {
    BitArray a;
    a.Fill(1);  // empty: nothing to touch
    EXPECT_EQ(a.words, nullptr);
    ASSERT_EQ(a.Create(40), 1);
    a.Fill(7);
    EXPECT_EQ(a.words[0], 0xFFFFFFFFu);
    EXPECT_EQ(a.words[1], 0xFFFFFFFFu);
    EXPECT_EQ(a.Get(39), 1);
    a.Fill(0);
    EXPECT_EQ(a.words[1], 0u);
}

TEST(BitArray, ZeroBitsAndRecreate) {
    BitArray a;
    ASSERT_EQ(a.Create(0), 1);
    EXPECT_EQ(a.Get(0), -1);
    EXPECT_EQ(a.Destroy(), 0);
    ASSERT_EQ(a.Create(100), 1);
    ASSERT_EQ(a.Create(10), 1);
    EXPECT_EQ(a.wordCount, 1);
    EXPECT_EQ(a.bitCount, 10);
    EXPECT_EQ(a.Destroy(), 1);
    EXPECT_EQ(a.Destroy(), 0);
}

TEST(BitArray, FailedCreateLeavesItEmpty) {
    BitArray a;
    ASSERT_EQ(a.Create(64), 1);
    long before = test_alloc::Live();
    {
        test_alloc::FailGuard fail(1);
        EXPECT_EQ(a.Create(96), 0);
    }
    EXPECT_EQ(a.words, nullptr);
    EXPECT_EQ(a.wordCount, 0);
    EXPECT_EQ(a.bitCount, 0);
    EXPECT_EQ(test_alloc::Live(), before - 1);  // the earlier storage was released
}

TEST(PointerArray, GrowsFiftySlotsAtATime) {
    PointerArray a;
    EXPECT_EQ(a.ItemAt(0), nullptr);
    int values[151];
    for (int i = 0; i < 151; ++i) {
        ASSERT_EQ(a.Append(&values[i]), 1);
        int32_t expected = i < 50 ? 50 : i < 100 ? 100 : i < 150 ? 150 : 200;
        ASSERT_EQ(a.capacity, expected) << i;
    }
    for (int i = 0; i < 151; ++i) ASSERT_EQ(*a.ItemAt(i), &values[i]);
    EXPECT_EQ(a.ItemAt(151), nullptr);
    EXPECT_EQ(a.ItemAt(-1), nullptr);
    a.Reset();
    EXPECT_EQ(a.capacity, 0);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.items, nullptr);
    a.Reset();
}

TEST(PointerArray, FailedGrowthLeavesArrayUnchanged) {
    int values[51];
    for (int full : {0, 50}) {
        PointerArray a;
        for (int i = 0; i < full; ++i) ASSERT_EQ(a.Append(&values[i]), 1);
        void** slots = a.items;
        {
            test_alloc::FailGuard fail(1, true);
            EXPECT_EQ(a.Append(&values[50]), 0);
            EXPECT_EQ(a.Grow(50), 0);
        }
        EXPECT_EQ(a.count, full);
        EXPECT_EQ(a.capacity, full);
        EXPECT_EQ(a.items, slots);
        for (int i = 0; i < full; ++i) EXPECT_EQ(*a.ItemAt(i), &values[i]);
        ASSERT_EQ(a.Append(&values[50]), 1);
        EXPECT_EQ(a.capacity, full + 50);
    }
}

// Every allocation of a table fails in turn: the table then says so and
// holds nothing, the arrays after the failed one are not tried, and nothing
// stays allocated; with none failing, every array is there and zeroed.
TEST(ArrayTable, OneResultForAllItsArrays) {
    std::unique_ptr<int32_t[]> small, empty;
    std::unique_ptr<double[]> wide;
    auto list = [&](ArrayTable& t) {
        t.Add(&small, 3);
        t.Add(&empty, 0);
        t.Add(&wide, 1000);
    };
    const long arrays = 3;
    long live = test_alloc::Live();
    for (long nth = 1; nth <= arrays + 1; ++nth) {
        bool allocated = false, fired = false;
        long tried = 0;
        {
            test_alloc::FailGuard fail(nth);
            allocated = AllocateArrays(list);
            fired = test_alloc::Fired();
            tried = test_alloc::NothrowCount();
        }
        EXPECT_EQ(allocated, !fired) << nth;
        EXPECT_EQ(tried, fired ? nth : arrays) << nth;
        if (!allocated) {
            EXPECT_TRUE(small == nullptr && empty == nullptr && wide == nullptr) << nth;
            EXPECT_EQ(test_alloc::Live(), live) << nth;
            continue;
        }
        ASSERT_TRUE(small && empty && wide);
        EXPECT_EQ(small[2], 0);
        EXPECT_EQ(empty[0], 0);
        EXPECT_EQ(wide[999], 0.0);
        EXPECT_EQ(nth, arrays + 1);
    }
}

}  // namespace

namespace {

TEST(GrowableArray, AppendsGrowAndKeepOrder) {
    GrowableArray<int32_t> a;
    EXPECT_TRUE(a.Empty());
    for (int32_t i = 0; i < 1000; ++i) ASSERT_TRUE(a.Append(i));
    const int32_t more[] = {7, 8, 9};
    ASSERT_TRUE(a.Append(more, 3));
    ASSERT_EQ(a.Size(), 1003);
    for (int32_t i = 0; i < 1000; ++i) ASSERT_EQ(a[i], i);
    EXPECT_EQ(a.Back(), 9);
    ASSERT_TRUE(a.Resize(1005));
    EXPECT_EQ(a[1004], 0);  // new values are value-initialised
    ASSERT_TRUE(a.Resize(2));
    EXPECT_EQ(a.Size(), 2);
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_GE(a.Capacity(), 1005);  // Clear keeps the storage, Release frees it
    a.Release();
    EXPECT_EQ(a.Capacity(), 0);
}

// The room is storage, not values: what Resize adds is value-initialised
// even where earlier values, or nothing at all, stood in the room.
TEST(GrowableArray, ResizeGivesZerosWhateverTheRoomHeld) {
    GrowableArray<int64_t> a;
    for (int64_t i = 1; i <= 40; ++i) ASSERT_TRUE(a.Append(i));
    ASSERT_TRUE(a.Resize(2));
    ASSERT_TRUE(a.Resize(40));
    ASSERT_TRUE(a.Reserve(4000));
    ASSERT_TRUE(a.Resize(4000));
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    for (int64_t i = 2; i < a.Size(); ++i) ASSERT_EQ(a[i], 0) << i;
    {
        test_alloc::FailGuard fail(1);
        EXPECT_EQ(NewArrayForOverwrite<int64_t>(8), nullptr);
    }
}

TEST(GrowableArray, ShortageLeavesTheArrayAsItWas) {
    GrowableArray<int64_t> a;
    ASSERT_TRUE(a.Reserve(GrowableArray<int64_t>::kFirstRoom));
    for (int64_t i = 0; i < a.Capacity(); ++i) ASSERT_TRUE(a.Append(i));
    int64_t size = a.Size();
    {
        test_alloc::FailGuard fail(1);
        EXPECT_FALSE(a.Append(int64_t(99)));
        EXPECT_TRUE(test_alloc::Fired());
    }
    {
        test_alloc::FailGuard fail(1);
        EXPECT_FALSE(a.Resize(10 * size));
    }
    ASSERT_EQ(a.Size(), size);
    for (int64_t i = 0; i < size; ++i) EXPECT_EQ(a[i], i);
    GrowableArray<int64_t> b(std::move(a));
    EXPECT_EQ(b.Size(), size);
    EXPECT_EQ(a.Size(), 0);
}

TEST(Outcome, NamesItsOneCause) {
    using tarvolin::Limit;
    using tarvolin::Outcome;
    struct Case { Outcome outcome; const char* text; } cases[] = {
        {Outcome::Done(), "done"},
        {Outcome::Short(), "not enough memory"},
        {Outcome::PastLimit(Limit::kChainTerms, 16777216), "a chain of more than 16777216 terms"},
        {Outcome::DoneOrShort(false), "not enough memory"},
    };
    for (const Case& c : cases) {
        char text[64];
        size_t length = c.outcome.Describe(text, sizeof text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(length, std::strlen(c.text));
    }
    char cut[8];
    EXPECT_EQ(Outcome::Short().Describe(cut, sizeof cut), std::strlen("not enough memory"));
    EXPECT_STREQ(cut, "not eno");
    EXPECT_TRUE(Outcome::PastLimit(Limit::kPrimes, 5).IsPastLimit());
    EXPECT_EQ(Outcome::PastLimit(Limit::kPrimes, 5).Which(), Limit::kPrimes);
    EXPECT_NE(Outcome::PastLimit(Limit::kPrimes, 5), Outcome::PastLimit(Limit::kPrimes, 6));
}

}  // namespace
