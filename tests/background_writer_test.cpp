// Text written in the background against the same text written directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/listing/background_writer.h"
#include "engine/listing/text_writer.h"
#include "tests/support/test_allocator.h"
#include "tests/support/test_functions.h"

namespace {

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

}  // namespace
