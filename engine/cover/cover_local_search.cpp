// The weighting local search on covers (cover_local_search.h). It works on a
// compact copy of the live part, made at the start of each call:
//
//   rowStart_[i] .. rowStart_[i + 1] - 1        the local columns of local
//   rowColumns_                                  row i, in the matrix's order
//   columnStart_[j] .. columnStart_[j + 1] - 1  the local rows of local
//   columnRows_                                  column j, ascending
//
// and keeps each row's score up to date move by move: a column that becomes
// covered or uncovered changes the scores of all its rows, one that becomes
// covered twice or once changes the score of the one row that covered it
// alone or now does (found as coverSum_, without a scan).
#include "engine/cover/cover_local_search.h"

#include "containers/array_table.h"
#include "engine/cover/work_meter.h"

bool CoverLocalSearch::Make() {
    int32_t rows = m_.RowCount(), columns = m_.ColumnCount();
    int64_t entries = 0;
    for (int32_t r = 0; r < rows; ++r) entries += m_.ColumnsOf(r).Size();
    return AllocateArrays([&](ArrayTable& t) {
        t.Add(&liveRow_, rows);
        t.Add(&localOfRow_, rows);
        t.Add(&liveColumn_, columns);
        t.Add(&slotOfColumn_, columns);
        t.Add(&rowStart_, rows + 1);
        t.Add(&rowColumns_, entries);
        t.Add(&columnStart_, columns + 1);
        t.Add(&columnRows_, entries);
        t.Add(&selected_, rows);
        t.Add(&best_, rows);
        t.Add(&score_, rows);
        t.Add(&stamp_, rows);
        t.Add(&weight_, columns);
        t.Add(&uncoveredSince_, columns);
        t.Add(&changedAt_, columns);
        t.Add(&uncoveredIn_, rows);
        t.Add(&coverCount_, columns);
        t.Add(&coverSum_, columns);
        t.Add(&uncovered_, columns);
        t.Add(&uncoveredAt_, columns);
        members_.AddTo(t, rows);
    });
}

uint64_t CoverLocalSearch::Draw() {
    uint64_t z = (generator_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void CoverLocalSearch::Charge() {
    meter_.Spend(kLocalSearchMoveSteps * (moveWork_ + members_.Steps()));
    moveWork_ = 0;
    members_.ClearSteps();
}

void CoverLocalSearch::CompactLivePart(const uint8_t* cover) {
    const LiveSet& rows = m_.liveRows;
    const LiveSet& columns = m_.liveColumns;
    rows_ = rows.Size();
    columns_ = columns.Size();
    for (int32_t j = 0; j < columns_; ++j) {
        slotOfColumn_[columns.At(j)] = j;
        liveColumn_[j] = columns.At(j);
    }
    for (int32_t j = 0; j <= columns_; ++j) columnStart_[j] = 0;
    int32_t entries = 0;
    rowStart_[0] = 0;
    for (int32_t i = 0; i < rows_; ++i) {
        int32_t r = rows.At(i);
        liveRow_[i] = r;
        localOfRow_[r] = i;
        IndexSpan span = m_.ColumnsOf(r);
        for (int32_t c : span) {
            if (!columns.Contains(c)) continue;
            rowColumns_[entries++] = slotOfColumn_[c];
            ++columnStart_[slotOfColumn_[c] + 1];
        }
        rowStart_[i + 1] = entries;
        moveWork_ += span.Size();
    }
    for (int32_t j = 0; j < columns_; ++j) columnStart_[j + 1] += columnStart_[j];
    // The rows of each column, in ascending order; coverCount_ holds where
    // the next one goes.
    for (int32_t j = 0; j < columns_; ++j) coverCount_[j] = columnStart_[j];
    for (int32_t i = 0; i < rows_; ++i)
        for (int32_t e = rowStart_[i]; e < rowStart_[i + 1]; ++e) columnRows_[coverCount_[rowColumns_[e]]++] = i;

    // The starting selection, every column weighing one.
    weighings_ = 0;
    for (int32_t j = 0; j < columns_; ++j) {
        coverCount_[j] = 0;
        coverSum_[j] = 0;
        weight_[j] = 1;
        uncoveredSince_[j] = 0;
        changedAt_[j] = 0;
    }
    selectedCount_ = 0;
    for (int32_t i = 0; i < rows_; ++i) {
        selected_[i] = cover[liveRow_[i]] != 0;
        stamp_[i] = -1;
        if (!selected_[i]) continue;
        ++selectedCount_;
        for (int32_t e = rowStart_[i]; e < rowStart_[i + 1]; ++e) {
            ++coverCount_[rowColumns_[e]];
            coverSum_[rowColumns_[e]] += i;
        }
    }
    uncoveredCount_ = 0;
    for (int32_t j = 0; j < columns_; ++j)
        if (coverCount_[j] == 0) Uncover(j);
    members_.Clear();
    for (int32_t i = 0; i < rows_; ++i) {
        int64_t score = 0;
        int32_t uncoveredIn = 0;
        for (int32_t e = rowStart_[i]; e < rowStart_[i + 1]; ++e) {
            int32_t j = rowColumns_[e];
            if (selected_[i] && coverCount_[j] == 1) score -= weight_[j];
            if (!selected_[i] && coverCount_[j] == 0) {
                score += weight_[j] - uncoveredSince_[j];
                ++uncoveredIn;
            }
        }
        score_[i] = score;
        uncoveredIn_[i] = uncoveredIn;
        if (selected_[i]) members_.Set(i, Rank{score, stamp_[i]});
    }
    moveWork_ += 4 * static_cast<int64_t>(entries) + 2 * static_cast<int64_t>(rows_) + 3 * columns_;
}

void CoverLocalSearch::Uncover(int32_t j) {
    uncoveredAt_[j] = uncoveredCount_;
    uncovered_[uncoveredCount_++] = j;
}

void CoverLocalSearch::Cover(int32_t j) {
    int32_t at = uncoveredAt_[j], last = uncovered_[--uncoveredCount_];
    uncovered_[at] = last;
    uncoveredAt_[last] = at;
}

// The loops over a column's rows below read the arrays through local
// pointers and their bounds through locals: a store through a 64-bit or a
// byte pointer could alias the members, which would otherwise be read again
// at every entry.

void CoverLocalSearch::Add(int32_t r) {
    const int32_t* columns = rowColumns_.get();
    const int32_t* start = columnStart_.get();
    const int32_t* rows = columnRows_.get();
    int64_t* score = score_.get();
    int32_t* uncoveredIn = uncoveredIn_.get();
    int64_t* weight = weight_.get();
    const int64_t* since = uncoveredSince_.get();
    int32_t* count = coverCount_.get();
    int32_t* sum = coverSum_.get();
    selected_[r] = 1;
    ++selectedCount_;
    stamp_[r] = ++moves_;
    int64_t own = 0, work = 0;
    int32_t first = rowStart_[r], last = rowStart_[r + 1];
    for (int32_t e = first; e < last; ++e) {
        int32_t j = columns[e];
        int32_t covering = ++count[j];
        int32_t alone = sum[j];
        sum[j] += r;
        if (covering > 2) continue;
        if (covering == 1) {
            // Newly covered: its weight stops growing, no row outside gains
            // it now (r's own score is set below), and r alone covers it.
            int64_t base = weight[j] - since[j];
            weight[j] = base + weighings_;
            Cover(j);
            own += weight[j];
            int32_t from = start[j], to = start[j + 1];
            for (int32_t f = from; f < to; ++f) {
                score[rows[f]] -= base;
                --uncoveredIn[rows[f]];
            }
            work += to - from;
        } else {
            // The row that covered it alone no longer loses it by going.
            score[alone] += weight[j];
            members_.Set(alone, Rank{score[alone], stamp_[alone]});
        }
    }
    moveWork_ += work + (last - first);
    score[r] = -own;
    members_.Set(r, Rank{score[r], stamp_[r]});
    Touch(r);
}

void CoverLocalSearch::Remove(int32_t r) {
    const int32_t* columns = rowColumns_.get();
    const int32_t* start = columnStart_.get();
    const int32_t* rows = columnRows_.get();
    int64_t* score = score_.get();
    int32_t* uncoveredIn = uncoveredIn_.get();
    const int64_t* weight = weight_.get();
    int64_t* since = uncoveredSince_.get();
    int32_t* count = coverCount_.get();
    int32_t* sum = coverSum_.get();
    selected_[r] = 0;
    --selectedCount_;
    stamp_[r] = ++moves_;
    members_.Remove(r);
    // Outside the selection, r gains its columns as they are uncovered.
    score[r] = 0;
    uncoveredIn[r] = 0;
    int64_t work = 0;
    int32_t first = rowStart_[r], last = rowStart_[r + 1];
    for (int32_t e = first; e < last; ++e) {
        int32_t j = columns[e];
        int32_t covering = --count[j];
        int32_t left = sum[j] -= r;
        if (covering > 1) continue;
        if (covering == 0) {
            // Uncovered: its weight grows from now on, and every row of it
            // gains it.
            since[j] = weighings_;
            int64_t base = weight[j] - weighings_;
            Uncover(j);
            int32_t from = start[j], to = start[j + 1];
            for (int32_t f = from; f < to; ++f) {
                score[rows[f]] += base;
                ++uncoveredIn[rows[f]];
            }
            work += to - from;
        } else {
            // The one row left covering it would now lose it.
            score[left] -= weight[j];
            members_.Set(left, Rank{score[left], stamp_[left]});
        }
    }
    moveWork_ += work + (last - first);
    Touch(r);
}

// Marks r's columns as changed by the present move: the rows that share one
// of them with r may come in again.
void CoverLocalSearch::Touch(int32_t r) {
    const int32_t* columns = rowColumns_.get();
    int64_t* changed = changedAt_.get();
    int32_t first = rowStart_[r], last = rowStart_[r + 1];
    for (int32_t e = first; e < last; ++e) changed[columns[e]] = moves_;
    moveWork_ += last - first;
}

// Every uncovered column weighs one more: only the count of weighings
// moves, each such column's weight and each outside row's gain being read
// from it (see Gain).
void CoverLocalSearch::WeighUncovered() {
    ++weighings_;
    ++moveWork_;
}

// Whether row x may come in: a row sharing a column with it moved since x
// went out (a row that never went out may). The present move's own marks
// have the number of x's going out, so they do not count.
bool CoverLocalSearch::MayComeIn(int32_t x) {
    const int32_t* columns = rowColumns_.get();
    const int64_t* changed = changedAt_.get();
    int64_t out = stamp_[x];
    int32_t first = rowStart_[x], last = rowStart_[x + 1];
    moveWork_ += last - first;
    for (int32_t e = first; e < last; ++e)
        if (changed[columns[e]] > out) return true;
    return false;
}

// The row of column j that brings in the most weight among those that may
// come in (among all of its rows when none may), the oldest move first on
// ties.
int32_t CoverLocalSearch::IncomingFor(int32_t j) {
    int32_t best = -1;
    bool bestMay = false;
    for (int32_t f = columnStart_[j]; f < columnStart_[j + 1]; ++f) {
        int32_t x = columnRows_[f];
        bool may = MayComeIn(x);
        if (best >= 0) {
            if (bestMay && !may) continue;
            int64_t gain = Gain(x), bestGain = Gain(best);
            if (bestMay == may && (gain < bestGain || (gain == bestGain && stamp_[x] >= stamp_[best]))) continue;
        }
        best = x;
        bestMay = may;
    }
    moveWork_ += columnStart_[j + 1] - columnStart_[j];
    return best;
}

int32_t CoverLocalSearch::Improve(uint8_t* cover, int32_t limit, int32_t target, int64_t steps, uint64_t seed) {
    generator_ = seed;
    moves_ = 0;
    moveWork_ = 0;
    runBest_ = -1;
    lastIn_ = -1;
    CompactLivePart(cover);
    // The columns the starting rows leave uncovered are covered first (a
    // column without a live row cannot be).
    while (uncoveredCount_ > 0) {
        int32_t in = IncomingFor(uncovered_[0]);
        if (in < 0) {
            Charge();
            started_ = false;
            return -1;
        }
        Add(in);
    }
    started_ = true;
    return Run(cover, limit, target, steps);
}

// The same live rows and columns, in whatever order the live sets now hold
// them (undoing a removal need not put a member back in its place).
bool CoverLocalSearch::CanContinue() {
    bool same = started_ && rows_ == m_.liveRows.Size() && columns_ == m_.liveColumns.Size();
    for (int32_t i = 0; same && i < rows_; ++i) {
        int32_t r = m_.liveRows.At(i), local = localOfRow_[r];
        same = local >= 0 && local < rows_ && liveRow_[local] == r;
    }
    for (int32_t j = 0; same && j < columns_; ++j) {
        int32_t c = m_.liveColumns.At(j), local = slotOfColumn_[c];
        same = local >= 0 && local < columns_ && liveColumn_[local] == c;
    }
    meter_.Spend(rows_ + columns_);
    return same;
}

int32_t CoverLocalSearch::Continue(uint8_t* cover, int32_t limit, int32_t target, int64_t steps) {
    return Run(cover, limit, target, steps);
}

int32_t CoverLocalSearch::Run(uint8_t* cover, int32_t limit, int32_t target, int64_t steps) {
    int64_t stopAt = meter_.Spent() + steps;
    for (;;) {
        Charge();
        if (uncoveredCount_ == 0) {
            if (runBest_ < 0 || selectedCount_ < runBest_) {
                runBest_ = selectedCount_;
                for (int32_t i = 0; i < rows_; ++i) best_[i] = selected_[i];
                moveWork_ += rows_;
            }
            if (selectedCount_ <= target || members_.Size() == 0) break;
            if (meter_.Stopped() || meter_.Spent() >= stopAt) break;
            Remove(members_.Top());
            continue;
        }
        if (meter_.Stopped() || meter_.Spent() >= stopAt) break;
        int32_t out = members_.TopExcept(lastIn_);
        if (out >= 0) Remove(out);
        int32_t j = uncovered_[Draw() % static_cast<uint64_t>(uncoveredCount_)];
        lastIn_ = IncomingFor(j);
        Add(lastIn_);
        WeighUncovered();
    }
    int32_t found = runBest_ >= 0 && runBest_ < limit ? runBest_ : -1;
    if (found >= 0) {
        for (int32_t i = 0; i < rows_; ++i) cover[liveRow_[i]] = best_[i];
        moveWork_ += rows_;
    }
    Charge();
    return found;
}
