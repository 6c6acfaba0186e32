// Expand (cube_expand.h).
//
// Against the OFF-set, the raise of one cube keeps its state in four
// arrays: raise (the cube as raised so far), free (the bits it may still
// raise), and for the OFF cubes still in play ("rows") their index and
// their distance to raise. A row at distance 1 is apart from raise in one
// variable only: the bits it has there must never be raised, so they leave
// free and the row leaves play (it stays clear whatever else is raised).
// A row apart in a variable none of whose bits are free can never be
// reached and leaves play too. Every bit still free is then safe to raise
// alone; several at once are checked against the rows.
//
// Without the OFF-set, a raise is safe when the raised cube is inside the
// cover with the don't-cares (a containment test, unate_recursion.h); the
// cover stays valid while cubes are raised, so it can answer for the
// cubes raised after.

#include "engine/cubes/cube_expand.h"

#include <algorithm>
#include <cstring>

#include "containers/new_array.h"

using tarvolin::Outcome;

namespace {

class Expander {
public:
    Expander(const HeuristicContext& context, CubeCover* f, const CubeCover* within)
        : x_(context),
          f_(*f),
          within_(within != nullptr ? *within : *f),
          s_(f->Shape()),
          rowCount_(context.off != nullptr ? context.off->Count() : 0) {}

    // Every cube made prime (outputs too, or inputs only).
    Outcome Run(bool inputsOnly);

private:
    Outcome Prepare();
    Outcome OrderByWeight();
    Outcome ExpandOne(int64_t i, bool inputsOnly);

    // Against the OFF-set.
    void StartRows();
    void Settle();
    void UpdateDistances();
    bool ClearOfRows(const uint64_t* c) const;
    void RaiseRestAgainstRows();
    // The bits of row r that would break its being apart from raise: the
    // input bits r holds in the inputs where they are apart, with only
    // those still free (mask, in the input words).
    uint64_t BreakingInputBits(const uint64_t* r, int32_t w) const {
        uint64_t apart = (s_.ValidBits(w) & cube::kLowBits) & ~cube::NonEmptyPairs(raise_[w] & r[w]);
        return r[w] & (apart | (apart << 1)) & free_[w];
    }

    // Whether raising to super is safe.
    Outcome Safe(const uint64_t* super, bool* yes);
    // Raises every bit of raise_ that is set in super.
    void RaiseTo(const uint64_t* super);
    // The cubes that raise_ can take whole: keeps those of cand_ still so.
    Outcome FilterCandidates(int64_t self);
    // Chooses among the candidates the one whose raise takes most of the
    // others; -1 when there is none.
    int64_t ChooseCandidate();
    Outcome RaiseRestByTautology(bool inputsOnly);

    const HeuristicContext& x_;
    CubeCover& f_;
    const CubeCover& within_;  // with the don't-cares, the function (for the tautology checks)
    const CubeShape& s_;
    int64_t rowCount_;

    std::unique_ptr<int64_t[]> order_;    // the cubes by rising weight
    std::unique_ptr<uint8_t[]> covered_;  // 1: held by a raised cube, dropped at the end
    std::unique_ptr<int64_t[]> cand_;     // ExpandOne: the cubes raise_ may still take whole
    int64_t candCount_ = 0;
    std::unique_ptr<uint64_t[]> raise_, free_, super_, lowered_;  // a cube's words each
    std::unique_ptr<int64_t[]> rows_;    // the OFF cubes in play
    int64_t rowsInPlay_ = 0;
    std::unique_ptr<int32_t[]> distance_;  // distance of each row in play to raise_ (2 for 2 or more)
    std::unique_ptr<int32_t[]> bitRows_;   // RaiseRestAgainstRows: rows each input bit would break
    std::unique_ptr<uint8_t[]> rowDone_;   // RaiseRestAgainstRows: rows kept apart by a lowered bit
};

Outcome Expander::Prepare() {
    int64_t n = f_.Count();
    order_ = NewArray<int64_t>(n);
    covered_ = NewArray<uint8_t>(n);
    cand_ = NewArray<int64_t>(n);
    raise_ = NewArray<uint64_t>(s_.words);
    free_ = NewArray<uint64_t>(s_.words);
    super_ = NewArray<uint64_t>(s_.words);
    lowered_ = NewArray<uint64_t>(s_.words);
    if (!order_ || !covered_ || !cand_ || !raise_ || !free_ || !super_ || !lowered_) return Outcome::Short();
    if (x_.off != nullptr) {
        rows_ = NewArray<int64_t>(rowCount_);
        distance_ = NewArray<int32_t>(rowCount_);
        rowDone_ = NewArray<uint8_t>(rowCount_);
        bitRows_ = NewArray<int32_t>(int64_t(64) * s_.inputWords);
        if (!rows_ || !distance_ || !rowDone_ || !bitRows_) return Outcome::Short();
    }
    return Outcome::Done();
}

Outcome Expander::OrderByWeight() {
    int64_t n = f_.Count();
    // Cubes sharing each bit; a bit's share is counted once per cube.
    std::unique_ptr<int64_t[]> weight = NewArray<int64_t>(n);
    std::unique_ptr<int32_t[]> column = NewArray<int32_t>(int64_t(64) * s_.words);
    if (!weight || !column) return Outcome::Short();
    for (int64_t i = 0; i < n; ++i) order_[i] = i;
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t* c = f_.Cube(i);
        for (int32_t w = 0; w < s_.words; ++w)
            for (uint64_t bits = c[w]; bits != 0; bits &= bits - 1) ++column[w * 64 + __builtin_ctzll(bits)];
    }
    for (int64_t i = 0; i < n; ++i) {
        const uint64_t* c = f_.Cube(i);
        int64_t sum = 0;
        for (int32_t w = 0; w < s_.words; ++w)
            for (uint64_t bits = c[w]; bits != 0; bits &= bits - 1) sum += column[w * 64 + __builtin_ctzll(bits)];
        weight[i] = sum;
    }
    std::sort(order_.get(), order_.get() + n,
              [&weight](int64_t a, int64_t b) { return weight[a] != weight[b] ? weight[a] < weight[b] : a < b; });
    return Outcome::Done();
}

void Expander::StartRows() {
    rowsInPlay_ = 0;
    for (int64_t r = 0; r < rowCount_; ++r) {
        rows_[rowsInPlay_] = r;
        distance_[rowsInPlay_] = cube::DistanceUpTo2(s_, raise_.get(), x_.off->Cube(r));
        ++rowsInPlay_;
    }
    Settle();
}

void Expander::Settle() {
    const CubeCover& off = *x_.off;
    // Rows at distance 1 fix their bits lowered.
    for (int64_t j = 0; j < rowsInPlay_; ++j) {
        if (distance_[j] > 1) continue;
        const uint64_t* r = off.Cube(rows_[j]);
        for (int32_t w = 0; w < s_.inputWords; ++w) {
            uint64_t apart = (s_.ValidBits(w) & cube::kLowBits) & ~cube::NonEmptyPairs(raise_[w] & r[w]);
            free_[w] &= ~(r[w] & (apart | (apart << 1)));
        }
        uint64_t common = 0;
        for (int32_t w = s_.inputWords; w < s_.words; ++w) common |= raise_[w] & r[w];
        if (common == 0)
            for (int32_t w = s_.inputWords; w < s_.words; ++w) free_[w] &= ~r[w];
    }
    // The rest stay in play unless some variable keeps them apart for good.
    int64_t kept = 0;
    for (int64_t j = 0; j < rowsInPlay_; ++j) {
        if (distance_[j] <= 1) continue;
        const uint64_t* r = off.Cube(rows_[j]);
        bool forGood = false;
        for (int32_t w = 0; w < s_.inputWords && !forGood; ++w) {
            uint64_t apart = (s_.ValidBits(w) & cube::kLowBits) & ~cube::NonEmptyPairs(raise_[w] & r[w]);
            forGood = (apart & ~cube::NonEmptyPairs(r[w] & free_[w])) != 0;
        }
        if (!forGood) {
            uint64_t common = 0, reachable = 0;
            for (int32_t w = s_.inputWords; w < s_.words; ++w) {
                common |= raise_[w] & r[w];
                reachable |= r[w] & free_[w];
            }
            forGood = common == 0 && reachable == 0;
        }
        if (forGood) continue;
        rows_[kept] = rows_[j];
        distance_[kept] = distance_[j];
        ++kept;
    }
    rowsInPlay_ = kept;
}

void Expander::UpdateDistances() {
    for (int64_t j = 0; j < rowsInPlay_; ++j) distance_[j] = cube::DistanceUpTo2(s_, raise_.get(), x_.off->Cube(rows_[j]));
}

bool Expander::ClearOfRows(const uint64_t* c) const {
    for (int64_t j = 0; j < rowsInPlay_; ++j)
        if (cube::Meets(s_, c, x_.off->Cube(rows_[j]))) return false;
    return true;
}

void Expander::RaiseRestAgainstRows() {
    // Keep lowered a few input bits that keep every row in play apart:
    // greedily the bit that most rows would be broken by, until every row
    // has one; then raise every other free bit.
    const CubeCover& off = *x_.off;
    int64_t bits = int64_t(64) * s_.inputWords;
    for (int32_t w = 0; w < s_.words; ++w) lowered_[w] = 0;
    std::memset(bitRows_.get(), 0, sizeof(int32_t) * static_cast<size_t>(bits));
    for (int64_t j = 0; j < rowsInPlay_; ++j) {
        rowDone_[j] = 0;
        const uint64_t* r = off.Cube(rows_[j]);
        for (int32_t w = 0; w < s_.inputWords; ++w)
            for (uint64_t b = BreakingInputBits(r, w); b != 0; b &= b - 1) ++bitRows_[w * 64 + __builtin_ctzll(b)];
    }
    int64_t open = rowsInPlay_;
    while (open > 0) {
        int64_t best = -1;
        for (int64_t b = 0; b < bits; ++b)
            if (bitRows_[b] > 0 && (best < 0 || bitRows_[b] > bitRows_[best])) best = b;
        if (best < 0) break;  // cannot happen: a row in play has a breaking input bit
        int32_t bw = static_cast<int32_t>(best / 64);
        uint64_t bit = uint64_t(1) << (best % 64);
        lowered_[bw] |= bit;
        for (int64_t j = 0; j < rowsInPlay_; ++j) {
            if (rowDone_[j] != 0) continue;
            const uint64_t* r = off.Cube(rows_[j]);
            if ((BreakingInputBits(r, bw) & bit) == 0) continue;
            rowDone_[j] = 1;
            --open;
            for (int32_t w = 0; w < s_.inputWords; ++w)
                for (uint64_t b = BreakingInputBits(r, w); b != 0; b &= b - 1) --bitRows_[w * 64 + __builtin_ctzll(b)];
        }
    }
    for (int32_t w = 0; w < s_.words; ++w) {
        raise_[w] |= free_[w] & ~lowered_[w];
        free_[w] &= lowered_[w];
    }
    // A lowered bit that no row needs after all is raised too, so that
    // the cube is prime.
    for (int32_t w = 0; w < s_.inputWords; ++w) {
        for (uint64_t b = lowered_[w]; b != 0; b &= b - 1) {
            uint64_t bit = b & (~b + 1);
            raise_[w] |= bit;
            if (!ClearOfRows(raise_.get())) raise_[w] &= ~bit;
        }
    }
    for (int32_t w = 0; w < s_.words; ++w) free_[w] = 0;
}

Outcome Expander::Safe(const uint64_t* super, bool* yes) {
    if (x_.off != nullptr) {
        *yes = ClearOfRows(super);
        return Outcome::Done();
    }
    CoverPart parts[3];
    int32_t n = x_.Parts(within_, -1, parts);
    return CoversCube(parts, n, super, x_.stack, yes);
}

void Expander::RaiseTo(const uint64_t* super) {
    for (int32_t w = 0; w < s_.words; ++w) {
        raise_[w] |= super[w];
        free_[w] &= ~raise_[w];
    }
    if (x_.off != nullptr) {
        UpdateDistances();
        Settle();
    }
}

Outcome Expander::FilterCandidates(int64_t self) {
    int64_t kept = 0;
    for (int64_t j = 0; j < candCount_; ++j) {
        int64_t d = cand_[j];
        if (d == self || covered_[d] != 0) continue;
        const uint64_t* c = f_.Cube(d);
        bool reachable = true;
        for (int32_t w = 0; w < s_.words && reachable; ++w) reachable = (c[w] & ~raise_[w] & ~free_[w]) == 0;
        if (!reachable) continue;
        if (cube::Contains(s_, raise_.get(), c)) continue;  // held already: dropped at the end
        cube::Supercube(s_, super_.get(), raise_.get(), c);
        bool safe = false;
        Outcome outcome = Safe(super_.get(), &safe);
        if (!outcome.IsDone()) return outcome;
        if (safe) cand_[kept++] = d;
    }
    candCount_ = kept;
    return Outcome::Done();
}

int64_t Expander::ChooseCandidate() {
    int64_t best = -1, bestTaken = -1, bestBits = 0;
    for (int64_t j = 0; j < candCount_; ++j) {
        const uint64_t* c = f_.Cube(cand_[j]);
        cube::Supercube(s_, super_.get(), raise_.get(), c);
        int64_t taken = 0;
        for (int64_t t = 0; t < candCount_; ++t) taken += cube::Contains(s_, super_.get(), f_.Cube(cand_[t])) ? 1 : 0;
        int64_t bits = 0;
        for (int32_t w = 0; w < s_.words; ++w) bits += cube::CountBits(c[w] & ~raise_[w]);
        if (best < 0 || taken > bestTaken || (taken == bestTaken && bits < bestBits)) {
            best = cand_[j];
            bestTaken = taken;
            bestBits = bits;
        }
    }
    return best;
}

Outcome Expander::RaiseRestByTautology(bool inputsOnly) {
    // Each input literal in turn, then each output not served.
    for (int32_t v = 0; v < s_.inputs; ++v) {
        if (cube::Input(raise_.get(), v) == 3u) continue;
        cube::Copy(s_, super_.get(), raise_.get());
        cube::SetInput(super_.get(), v, 3u);
        bool safe = false;
        Outcome outcome = Safe(super_.get(), &safe);
        if (!outcome.IsDone()) return outcome;
        if (safe) cube::Copy(s_, raise_.get(), super_.get());
    }
    if (inputsOnly) return Outcome::Done();
    for (int32_t k = 0; k < s_.outputs; ++k) {
        if (cube::Serves(s_, raise_.get(), k)) continue;
        cube::Copy(s_, super_.get(), raise_.get());
        cube::SetOutput(s_, super_.get(), k);
        bool safe = false;
        Outcome outcome = Safe(super_.get(), &safe);
        if (!outcome.IsDone()) return outcome;
        if (safe) cube::Copy(s_, raise_.get(), super_.get());
    }
    return Outcome::Done();
}

Outcome Expander::ExpandOne(int64_t i, bool inputsOnly) {
    const uint64_t* c = f_.Cube(i);
    cube::Copy(s_, raise_.get(), c);
    for (int32_t w = 0; w < s_.words; ++w) free_[w] = s_.ValidBits(w) & ~c[w];
    if (inputsOnly)
        for (int32_t w = s_.inputWords; w < s_.words; ++w) free_[w] = 0;
    if (x_.off != nullptr) StartRows();
    Outcome outcome = Outcome::Done();
    if (!inputsOnly) {
        // Towards the cubes it can take whole.
        candCount_ = 0;
        for (int64_t d = 0; d < f_.Count(); ++d)
            if (d != i && covered_[d] == 0) cand_[candCount_++] = d;
        outcome = FilterCandidates(i);
        while (outcome.IsDone() && candCount_ > 0) {
            int64_t chosen = ChooseCandidate();
            cube::Supercube(s_, super_.get(), raise_.get(), f_.Cube(chosen));
            RaiseTo(super_.get());
            outcome = FilterCandidates(i);
        }
    }
    // Then as far as it goes.
    if (outcome.IsDone()) {
        if (x_.off != nullptr)
            RaiseRestAgainstRows();
        else
            outcome = RaiseRestByTautology(inputsOnly);
    }
    if (!outcome.IsDone()) return outcome;  // the cube stays as it was
    cube::Copy(s_, f_.Cube(i), raise_.get());
    for (int64_t d = 0; d < f_.Count(); ++d)
        if (d != i && covered_[d] == 0 && cube::Contains(s_, f_.Cube(i), f_.Cube(d))) covered_[d] = 1;
    return Outcome::Done();
}

Outcome Expander::Run(bool inputsOnly) {
    Outcome outcome = Prepare();
    if (!outcome.IsDone()) return outcome;
    int64_t n = f_.Count();
    outcome = OrderByWeight();
    if (!outcome.IsDone()) return outcome;
    for (int64_t j = 0; j < n && outcome.IsDone(); ++j) {
        int64_t i = order_[j];
        if (covered_[i] != 0) continue;
        outcome = ExpandOne(i, inputsOnly);
    }
    f_.KeepIf([this](int64_t i) { return covered_[i] == 0; });
    return outcome;
}

}  // namespace

Outcome ExpandCover(const HeuristicContext& context, CubeCover* f, const CubeCover* within) {
    return Expander(context, f, within).Run(false);
}

Outcome RaiseInputs(const HeuristicContext& context, CubeCover* f) { return Expander(context, f, nullptr).Run(true); }
