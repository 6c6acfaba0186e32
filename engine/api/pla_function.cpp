/*
 * Collects the cubes of a PLA one at a time into three covers, for the on-set, the don't-care set
 * and the off-set. Start must succeed before AddCube takes anything: it drops earlier cubes and
 * fixes the widths and the type by which later cubes are checked and sorted. The storage is made
 * with the first well-formed cube, so a function without it counts none.
 */
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "containers/new_array.h"
#include "engine/api/pla_function_access.h"

namespace tarvolin {

PlaFunction::~PlaFunction() { delete storage_; }

// The source is left without outputs, so its AddCube answers kMalformed until it is started again.
PlaFunction::PlaFunction(PlaFunction&& other) noexcept
    : inputs_(other.inputs_), outputs_(other.outputs_), type_(other.type_), storage_(other.storage_) {
    other.inputs_ = other.outputs_ = 0;
    other.type_ = 0;
    other.storage_ = nullptr;
}

// The old storage goes to other, whose destructor frees it; assigning a function to itself changes
// nothing.
PlaFunction& PlaFunction::operator=(PlaFunction&& other) noexcept {
    std::swap(inputs_, other.inputs_);
    std::swap(outputs_, other.outputs_);
    std::swap(type_, other.type_);
    std::swap(storage_, other.storage_);
    return *this;
}

int32_t PlaFunction::Inputs() const { return inputs_; }
int32_t PlaFunction::Outputs() const { return outputs_; }
int64_t PlaFunction::Cubes() const { return storage_ != nullptr ? storage_->cubes : 0; }

bool PlaFunction::Start(int32_t inputs, int32_t outputs, const char* type) {
    delete storage_;
    storage_ = nullptr;
    inputs_ = outputs_ = 0;
    type_ = 0;
    PlaType sets;
    // A refusal leaves outputs_ at 0, which is how AddCube knows that no function was started.
    if (inputs < 0 || inputs > kMaxPlaFunctionInputs || outputs < 1 || outputs > kMaxPlaFunctionOutputs ||
        !ReadPlaType(type != nullptr ? type : "fd", &sets))
        return false;
    inputs_ = inputs;
    outputs_ = outputs;
    type_ = PlaFunctionAccess::Code(sets);
    return true;
}

namespace {

// Whether each part has its length and its characters.
bool WellFormed(int32_t inputs, int32_t outputs, const char* inputPart, const char* outputPart) {
    if (inputPart == nullptr || outputPart == nullptr) return false;
    // strchr also finds the terminating zero, so that is tested first; the test also stops the
    // reading at the end of a part that is too short.
    for (int32_t i = 0; i < inputs; ++i)
        if (inputPart[i] == '\0' || std::strchr("01-2?", inputPart[i]) == nullptr) return false;
    for (int32_t k = 0; k < outputs; ++k)
        if (outputPart[k] == '\0' || std::strchr("01234-~", outputPart[k]) == nullptr) return false;
    return inputPart[inputs] == '\0' && outputPart[outputs] == '\0';
}

}  // namespace

CubeAdded PlaFunction::AddCube(const char* inputPart, const char* outputPart) {
    if (outputs_ == 0 || !WellFormed(inputs_, outputs_, inputPart, outputPart)) return CubeAdded::kMalformed;
    CubeShape s = PlaFunctionAccess::ShapeOf(*this);
    if (storage_ == nullptr) {
        // Held by made until it is complete, so a shortage leaves storage_ null and the next call
        // tries again.
        std::unique_ptr<Storage> made(new (std::nothrow) Storage);
        if (!made) return CubeAdded::kShort;
        made->scratch = NewArray<uint64_t>(int64_t(3) * s.words);
        if (!made->scratch) return CubeAdded::kShort;
        made->listed.Reset(s);
        storage_ = made.release();
    }
    // The input part, then the outputs each value puts in each set.
    uint64_t* scratch = storage_->scratch.get();
    uint64_t* cubes[3] = {scratch, scratch + s.words, scratch + 2 * s.words};
    bool empty = false;
    for (uint64_t* c : cubes)
        for (int32_t w = 0; w < s.words; ++w) c[w] = 0;
    for (int32_t i = 0; i < inputs_; ++i) {
        char c = inputPart[i];
        // A '?' allows no value, so the whole cube is empty: it joins no set but is still counted.
        uint32_t pair = c == '0' ? 1u : c == '1' ? 2u : c == '?' ? 0u : 3u;
        empty = empty || pair == 0u;
        // The leftmost character is the highest input: of three inputs, character 0 sets input 2.
        for (uint64_t* cube : cubes) cube::SetInput(cube, inputs_ - 1 - i, pair);
    }
    PlaType type = PlaFunctionAccess::TypeOf(*this);
    for (int32_t k = 0; k < outputs_ && !empty; ++k) {
        PlaRole role = RoleOf(type, outputPart[k]);
        if (role != PlaRole::kNone) cube::SetOutput(s, cubes[role == PlaRole::kOn ? 0 : role == PlaRole::kDc ? 1 : 2], k);
    }
    CubeCover* covers[3] = {&storage_->listed.on, &storage_->listed.dc, &storage_->listed.off};
    // Counts to cut back to, since an append may fail after an earlier set has already taken its
    // cube.
    int64_t before[3] = {covers[0]->Count(), covers[1]->Count(), covers[2]->Count()};
    for (int j = 0; j < 3 && !empty; ++j) {
        if (cube::OutputsEmpty(s, cubes[j]) || covers[j]->Append(cubes[j])) continue;
        // Short: the cube is not added to any set.
        for (int t = 0; t < 3; ++t) covers[t]->Truncate(before[t]);
        return CubeAdded::kShort;
    }
    ++storage_->cubes;
    return CubeAdded::kAdded;
}

}  // namespace tarvolin
