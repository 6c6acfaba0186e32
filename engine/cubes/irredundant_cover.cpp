// The irredundant cover (irredundant_cover.h).
//
// The rows' recursion lays each cube with one word more, its tag (after
// its shape's words: stride words + 1): kFixed for the cubes that are
// always there (relatively essential, don't-cares, set-aside primes), else
// the cube's number among the partially redundant ones. It is the
// tautology's recursion with two changes: only fixed cubes narrow the
// outputs (a partially redundant cube may not be kept), and a level that
// is unate in every input is a leaf where each active output gives a row:
// the partially redundant cubes that serve it there (all of whose inputs
// are free by then), and the cube the rows are made for. A unate input
// still keeps only its cofactor on the side without literals, as a cover
// unate in an input stays so whatever cubes of it are kept.

#include "engine/cubes/irredundant_cover.h"

#include <cstring>

#include "containers/growable_array.h"
#include "containers/new_array.h"
#include "engine/cubes/small_cover_problem.h"
#include "engine/cubes/unate_level.h"

using tarvolin::Outcome;

namespace {

constexpr uint64_t kFixed = ~uint64_t(0);

// The rows one partially redundant cube may give before it is kept
// instead: the rows of the shared files' cubes number a few dozen at most,
// and a cube past this many would make the covering problem larger than
// the cover is worth.
constexpr int64_t kMaxRowsPerCube = 4096;

class Irredundant {
public:
    Irredundant(const HeuristicContext& context, CubeCover* f) : x_(context), f_(*f), s_(f->Shape()) {}

    Outcome Run();

private:
    // Steps 1 and 2: classes of the cubes into class_.
    Outcome Classify();
    // The rows of partially redundant cube p (cube i of f).
    Outcome RowsOf(int64_t p, int64_t i);
    Outcome PushLevel(const uint64_t* c, int64_t self, UnateLevel* level);
    Outcome Level(UnateLevel level, int64_t self);
    // A leaf: a row per active output.
    Outcome Leaf(const UnateLevel& level, int64_t self);
    Outcome AddRow(const int32_t* columns, int64_t count);

    enum Class : uint8_t { kEssential, kRedundant, kPartial };

    const HeuristicContext& x_;
    CubeCover& f_;
    const CubeShape& s_;

    std::unique_ptr<uint8_t[]> class_;     // per cube of f
    std::unique_ptr<int64_t[]> partial_;   // the partially redundant cubes' numbers in f
    int64_t partials_ = 0;
    CubeCover essential_;                  // the relatively essential cubes
    SmallCoverProblem problem_;            // the rows, over the partially redundant cubes
    GrowableArray<int32_t> leafRow_;       // Leaf: the row being made
    GrowableArray<int32_t> lastRow_;       // Leaf: the row made before it at the same leaf
    int64_t cubeRows_ = 0;                 // rows made for the cube in hand
    bool overflow_ = false;                // the cube in hand passed kMaxRowsPerCube
};

Outcome Irredundant::Classify() {
    int64_t n = f_.Count();
    class_ = NewArray<uint8_t>(n);
    partial_ = NewArray<int64_t>(n);
    if (!class_ || !partial_) return Outcome::Short();
    essential_.Reset(s_);
    CoverPart parts[3];
    for (int64_t i = 0; i < n; ++i) {
        bool held = false;
        Outcome outcome = CoversCube(parts, x_.Parts(f_, i, parts), f_.Cube(i), x_.stack, &held);
        if (!outcome.IsDone()) return outcome;
        class_[i] = held ? kPartial : kEssential;
        if (!held && !essential_.Append(f_.Cube(i))) return Outcome::Short();
    }
    CoverPart fixed[3] = {{&essential_, -1}, {x_.dc, -1}, {x_.essentials, -1}};
    for (int64_t i = 0; i < n; ++i) {
        if (class_[i] != kPartial) continue;
        bool held = false;
        Outcome outcome = CoversCube(fixed, 3, f_.Cube(i), x_.stack, &held);
        if (!outcome.IsDone()) return outcome;
        if (held)
            class_[i] = kRedundant;
        else
            partial_[partials_++] = i;
    }
    return Outcome::Done();
}

Outcome Irredundant::PushLevel(const uint64_t* c, int64_t self, UnateLevel* level) {
    CubeStack& stack = *x_.stack;
    if (s_.inputs > kMaxRecursionInputs) return Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxRecursionInputs);
    int64_t total = essential_.Count() + x_.dc->Count() + x_.essentials->Count() + partials_;
    level->stride = s_.words + 1;
    if (!stack.Push(s_.outputWords, &level->activeAt) || !stack.Push(total * level->stride, &level->at))
        return Outcome::Short();
    uint64_t* active = stack.At(level->activeAt);
    for (int32_t w = 0; w < s_.outputWords; ++w) active[w] = c[s_.inputWords + w];
    int64_t count = 0;
    auto add = [&](const uint64_t* cube, uint64_t tag) {
        uint64_t* into = level->Cube(&stack, count);
        if (!cube::Cofactor(s_, into, cube, c)) return;
        into[s_.words] = tag;
        ++count;
    };
    for (const CubeCover* fixed : {static_cast<const CubeCover*>(&essential_), x_.dc, x_.essentials})
        for (int64_t j = 0; j < fixed->Count(); ++j) add(fixed->Cube(j), kFixed);
    for (int64_t p = 0; p < partials_; ++p)
        if (p != self) add(f_.Cube(partial_[p]), static_cast<uint64_t>(p));
    level->count = count;
    stack.PopTo(level->at + count * level->stride);
    return Outcome::Done();
}

Outcome Irredundant::AddRow(const int32_t* columns, int64_t count) {
    if (++cubeRows_ > kMaxRowsPerCube) {
        overflow_ = true;
        return Outcome::Done();
    }
    return Outcome::DoneOrShort(problem_.AddRow(columns, count));
}

Outcome Irredundant::Leaf(const UnateLevel& level, int64_t self) {
    CubeStack& stack = *x_.stack;
    const uint64_t* active = stack.At(level.activeAt);
    lastRow_.Clear();  // the row just made, to leave out a copy of it
    for (int32_t w = 0; w < s_.outputWords && !overflow_; ++w) {
        for (uint64_t bits = active[w]; bits != 0 && !overflow_; bits &= bits - 1) {
            int32_t k = w * 64 + __builtin_ctzll(bits);
            leafRow_.Clear();
            for (int64_t i = 0; i < level.count; ++i) {
                const uint64_t* c = level.Cube(&stack, i);
                if (c[s_.words] != kFixed && cube::Serves(s_, c, k) &&
                    !leafRow_.Append(static_cast<int32_t>(c[s_.words])))
                    return Outcome::Short();
            }
            if (!leafRow_.Append(static_cast<int32_t>(self))) return Outcome::Short();
            if (lastRow_.Size() == leafRow_.Size() &&
                std::memcmp(lastRow_.Data(), leafRow_.Data(), sizeof(int32_t) * static_cast<size_t>(leafRow_.Size())) == 0)
                continue;
            Outcome outcome = AddRow(leafRow_.Data(), leafRow_.Size());
            if (!outcome.IsDone()) return outcome;
            lastRow_.Clear();
            if (!lastRow_.Append(leafRow_.Data(), leafRow_.Size())) return Outcome::Short();
        }
    }
    return Outcome::Done();
}

Outcome Irredundant::Level(UnateLevel level, int64_t self) {
    CubeStack& stack = *x_.stack;
    UnateChoice choice;
    size_t bytes = sizeof(uint64_t) * static_cast<size_t>(level.stride);
    for (;;) {
        // Narrow by the fixed cubes of every state.
        uint64_t* active = stack.At(level.activeAt);
        for (int64_t i = 0; i < level.count; ++i) {
            const uint64_t* c = level.Cube(&stack, i);
            if (c[s_.words] == kFixed && cube::InputsFree(s_, c))
                for (int32_t w = 0; w < s_.outputWords; ++w) active[w] &= ~c[s_.inputWords + w];
        }
        uint64_t any = 0;
        for (int32_t w = 0; w < s_.outputWords; ++w) any |= active[w];
        if (any == 0) return Outcome::Done();
        int64_t kept = 0;
        for (int64_t i = 0; i < level.count; ++i) {
            uint64_t* c = level.Cube(&stack, i);
            uint64_t serves = 0;
            for (int32_t w = 0; w < s_.outputWords; ++w) serves |= c[s_.inputWords + w] & active[w];
            if (serves == 0) continue;
            if (kept != i) std::memmove(level.Cube(&stack, kept), c, bytes);
            ++kept;
        }
        level.count = kept;
        stack.PopTo(level.at + kept * level.stride);
        choice = unate::Choose(&stack, level, false);
        // Unate inputs: the cubes free in all of them.
        const int32_t* zeros = stack.Zeros();
        const int32_t* ones = stack.Ones();
        bool unate = false;
        for (int32_t v = 0; v < s_.inputs && !unate; ++v) unate = (zeros[v] > 0) != (ones[v] > 0);
        if (!unate) break;
        kept = 0;
        for (int64_t i = 0; i < level.count; ++i) {
            uint64_t* c = level.Cube(&stack, i);
            bool literal = false;
            for (int32_t v = 0; v < s_.inputs && !literal; ++v)
                literal = (zeros[v] > 0) != (ones[v] > 0) && unate::HasLiteral(c, v);
            if (literal) continue;
            if (kept != i) std::memmove(level.Cube(&stack, kept), c, bytes);
            ++kept;
        }
        level.count = kept;
        stack.PopTo(level.at + kept * level.stride);
    }
    if (choice.input < 0) return Leaf(level, self);
    unate::ConsiderOutputSplit(&stack, level, &choice);
    for (int value = 0; value < 2 && !overflow_; ++value) {
        int64_t top = stack.Top();
        UnateLevel child;
        Outcome outcome = unate::PushSide(&stack, level, choice, value, &child);
        if (outcome.IsDone()) outcome = Level(child, self);
        stack.PopTo(top);
        if (!outcome.IsDone()) return outcome;
    }
    return Outcome::Done();
}

Outcome Irredundant::RowsOf(int64_t p, int64_t i) {
    int64_t rows = problem_.Rows();
    cubeRows_ = 0;
    overflow_ = false;
    int64_t top = x_.stack->Top();
    UnateLevel level;
    Outcome outcome = PushLevel(f_.Cube(i), p, &level);
    if (outcome.IsDone()) outcome = Level(level, p);
    x_.stack->PopTo(top);
    if (!outcome.IsDone()) return outcome;
    if (!overflow_) return Outcome::Done();
    // Too many rows: the cube is kept, by a row of its own.
    problem_.TruncateRows(rows);
    int32_t self = static_cast<int32_t>(p);
    cubeRows_ = 0;
    return AddRow(&self, 1);
}

Outcome Irredundant::Run() {
    Outcome outcome = Classify();
    if (!outcome.IsDone()) return outcome;
    {
        // A column's cost: its cube's literals.
        std::unique_ptr<int32_t[]> literals = NewArray<int32_t>(partials_);
        if (!literals) return Outcome::Short();
        for (int64_t p = 0; p < partials_; ++p)
            literals[p] = cube::InputLiterals(s_, f_.Cube(partial_[p])) + cube::OutputCount(s_, f_.Cube(partial_[p]));
        if (!problem_.Reset(partials_, literals.get())) return Outcome::Short();
    }
    for (int64_t p = 0; p < partials_; ++p) {
        outcome = RowsOf(p, partial_[p]);
        if (!outcome.IsDone()) return outcome;
    }
    if (partials_ > 0) {
        outcome = problem_.Solve();
        if (!outcome.IsDone()) return outcome;
    }
    // The kept cubes' flags by their place in f.
    std::unique_ptr<uint8_t[]> kept = NewArray<uint8_t>(f_.Count());
    if (!kept) return Outcome::Short();
    for (int64_t i = 0; i < f_.Count(); ++i) kept[i] = class_[i] == kEssential ? 1 : 0;
    for (int64_t p = 0; p < partials_; ++p) kept[partial_[p]] = problem_.Chosen(p) ? 1 : 0;
    f_.KeepIf([&kept](int64_t i) { return kept[i] != 0; });
    return Outcome::Done();
}

}  // namespace

Outcome MakeIrredundant(const HeuristicContext& context, CubeCover* f) { return Irredundant(context, f).Run(); }
