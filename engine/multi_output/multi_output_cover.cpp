#include "engine/multi_output/multi_output_cover.h"

#include "containers/new_array.h"
#include "engine/chart/prime_chart.h"
#include "engine/terms/generation_chain.h"

bool MultiOutputCover::Reset(int32_t inputs, int32_t outputs, int32_t capacity) {
    inputCount_ = outputCount_ = productCount_ = capacity_ = words_ = lowerBound_ = 0;
    int32_t words = outputs > 0 ? (outputs + 63) / 64 : 1;
    bits_ = NewArray<uint32_t>(capacity);
    mask_ = NewArray<uint32_t>(capacity);
    serves_ = NewArray<uint64_t>(static_cast<int64_t>(capacity) * words);
    if (!bits_ || !mask_ || !serves_) {
        bits_.reset();
        mask_.reset();
        serves_.reset();
        return false;
    }
    inputCount_ = inputs;
    outputCount_ = outputs;
    capacity_ = capacity;
    words_ = words;
    return true;
}

bool MultiOutputCover::Add(uint32_t bits, uint32_t mask) {
    if (productCount_ >= capacity_) return false;
    bits_[productCount_] = bits;
    mask_[productCount_] = mask;
    ++productCount_;
    return true;
}

// For now the outputs are minimised one by one and their covers joined,
// a product chosen for several outputs counted once.
int MinimiseOutputs(const BoolFunction* outputs, int32_t outputCount, int64_t workBudget, MultiOutputCover* cover) {
    int32_t inputs = outputCount > 0 ? outputs[0].varCount : 0;
    // Pass 1 counts the products, pass 2 keeps them.
    int64_t total = 0;
    int32_t bound = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !cover->Reset(inputs, outputCount, static_cast<int32_t>(total))) return 0;
        for (int32_t k = 0; k < outputCount; ++k) {
            BoolFunction& f = const_cast<BoolFunction&>(outputs[k]);
            ImplicantList list;
            if (!BuildGenerationZero(list, f) || !ReduceChain(list)) return 0;
            PrimeChart chart;
            if (!CollectPrimes(chart, list, f) || !SelectCover(chart, workBudget)) return 0;
            int32_t size = 0;
            for (int32_t r = 0; r < chart.count; ++r) {
                if (chart.selection.Get(r) != 1) continue;
                ++size;
                if (pass == 0) continue;
                const Implicant* t = chart.RowAt(r)->implicant;
                int32_t p = 0;
                while (p < cover->ProductCount() &&
                       (cover->Bits(p) != CubeBits(t) || cover->Mask(p) != CubeMask(t)))
                    ++p;
                if (p == cover->ProductCount()) cover->Add(CubeBits(t), CubeMask(t));
                cover->Serve(p, k);
            }
            total += size;
            int32_t proven = chart.truncated ? chart.lowerBound : size;
            if (proven > bound) bound = proven;
        }
    }
    cover->SetLowerBound(bound);
    return 1;
}
