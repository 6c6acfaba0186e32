/*
 * Builds the levels of a recursion on a CubeStack, shrinks them in place and picks what to split
 * them on. PushFirstLevel makes the root from a union of covers. Narrow then removes answered
 * outputs and idle cubes, Choose and ConsiderOutputSplit fill one UnateChoice between them, in
 * that order, and PushCofactor or PushOutputHalf copies the surviving cubes into a child. Levels
 * hold offsets into the shared stack, and the active output words decide which output bits of a
 * cube still count.
 */
#include "engine/cubes/unate_level.h"

#include <cstring>

using tarvolin::Outcome;

namespace unate {

Outcome PushFirstLevel(CubeStack* stack, const CoverPart* parts, int32_t partCount, const uint64_t* p,
                       UnateLevel* level) {
    const CubeShape& s = stack->Shape();
    // Refused before anything is pushed, so the stack is unchanged on this return.
    if (s.inputs > kMaxRecursionInputs) return Outcome::PastLimit(tarvolin::Limit::kInputs, kMaxRecursionInputs);
    int64_t total = 0;
    for (int32_t i = 0; i < partCount; ++i) total += parts[i].cover->Count();
    level->stride = s.words;
    // Space is reserved for the largest possible result, and both pushes come before any pointer
    // into the stack is taken.
    if (!stack->Push(s.outputWords, &level->activeAt) || !stack->PushCubes(total, &level->at)) return Outcome::Short();
    uint64_t* active = stack->At(level->activeAt);
    // ValidBits keeps unused bits of the last output word inactive; no cube could answer such a
    // bit, so Narrow would never see all outputs done.
    for (int32_t w = 0; w < s.outputWords; ++w) active[w] = s.ValidBits(s.inputWords + w);
    int64_t count = 0;
    for (int32_t i = 0; i < partCount; ++i) {
        const CubeCover& cover = *parts[i].cover;
        for (int64_t j = 0; j < cover.Count(); ++j) {
            if (j == parts[i].skip) continue;
            // count moves on only when a cube is kept, so whatever a rejected cofactor leaves in
            // this slot is overwritten by the next cube.
            uint64_t* into = stack->CubeAt(level->at, count);
            if (p == nullptr) {
                if (cube::IsEmpty(s, cover.Cube(j))) continue;
                cube::Copy(s, into, cover.Cube(j));
                ++count;
            } else if (cube::Cofactor(s, into, cover.Cube(j), p)) {
                ++count;
            }
        }
    }
    level->count = count;
    // Gives back the slots of skipped and dropped cubes: with 10 reserved, 7 kept and 4 words a
    // cube, the top becomes at + 28.
    stack->PopTo(level->at + count * s.words);
    return Outcome::Done();
}

bool Narrow(CubeStack* stack, UnateLevel* level) {
    const CubeShape& s = stack->Shape();
    uint64_t* active = stack->At(level->activeAt);
    bool narrowed = false;
    for (int64_t i = 0; i < level->count; ++i) {
        const uint64_t* c = level->Cube(stack, i);
        if (!cube::InputsFree(s, c)) continue;
        for (int32_t w = 0; w < s.outputWords; ++w) {
            // With active outputs 1110, a free cube serving 0110 sets those two aside and leaves
            // 1000.
            uint64_t done = c[s.inputWords + w] & active[w];
            if (done != 0) {
                active[w] &= ~done;
                narrowed = true;
            }
        }
    }
    uint64_t any = 0;
    for (int32_t w = 0; w < s.outputWords; ++w) any |= active[w];
    // Everything is answered here, so the cubes are left uncompacted and count keeps its old
    // value.
    if (any == 0) return false;
    if (!narrowed && s.outputWords == 1 && level->count > 0) {
        // One word of outputs and nothing set aside: a cube serves no
        // active output only if it serves none, and no cube of a level is
        // empty (the first level holds none, and a child's cubes are its
        // parent's, narrowed).
        return true;
    }
    int64_t kept = 0;
    size_t bytes = sizeof(uint64_t) * static_cast<size_t>(level->stride);
    for (int64_t i = 0; i < level->count; ++i) {
        uint64_t* c = level->Cube(stack, i);
        uint64_t serves = 0;
        for (int32_t w = 0; w < s.outputWords; ++w) serves |= c[s.inputWords + w] & active[w];
        if (serves == 0) continue;
        // kept never passes i, so cubes slide down in order, and source and destination are whole,
        // separate strides.
        if (kept != i) std::memcpy(level->Cube(stack, kept), c, bytes);
        ++kept;
    }
    level->count = kept;
    stack->PopTo(level->at + kept * level->stride);
    // True can come with a count of zero: outputs are still active but no cube serves them.
    return true;
}

UnateChoice Choose(CubeStack* stack, const UnateLevel& level, bool unateToo) {
    const CubeShape& s = stack->Shape();
    int32_t* zeros = stack->Zeros();
    int32_t* ones = stack->Ones();
    std::memset(zeros, 0, sizeof(int32_t) * static_cast<size_t>(s.inputs));
    std::memset(ones, 0, sizeof(int32_t) * static_cast<size_t>(s.inputs));
    for (int64_t i = 0; i < level.count; ++i) {
        const uint64_t* c = level.Cube(stack, i);
        for (int32_t w = 0; w < s.inputWords; ++w) {
            // Leaves one bit per input, at the low position of its pair, where the pair is not 11.
            // Bit 6 of word 1 is thus input 32 + 3 = 35.
            uint64_t literals = ~cube::FullPairs(c[w]) & (s.ValidBits(w) & cube::kLowBits);
            for (; literals != 0; literals &= literals - 1) {
                int bit = __builtin_ctzll(literals);
                int32_t v = w * 32 + bit / 2;
                if ((c[w] >> bit) & 1u)
                    ++zeros[v];  // pair 01: the literal v'
                else
                    ++ones[v];
            }
        }
    }
    UnateChoice best, unate;
    for (int32_t v = 0; v < s.inputs; ++v) {
        int32_t z = zeros[v], o = ones[v];
        if (z == 0 && o == 0) continue;
        if (z > 0 && o > 0) {
            int32_t both = z + o, bestBoth = best.zeros + best.ones;
            int32_t skew = z > o ? z - o : o - z, bestSkew = best.zeros > best.ones ? best.zeros - best.ones
                                                                                   : best.ones - best.zeros;
            // More literals win first, then the smaller skew: counts 3 and 3 beat 4 and 2, but 5
            // and 2 beat both. Strict comparisons leave a full tie with the lowest input.
            if (best.input < 0 || both > bestBoth || (both == bestBoth && skew < bestSkew)) {
                best.input = v;
                best.binate = true;
                best.zeros = z;
                best.ones = o;
            }
        } else if (unateToo && (unate.input < 0 || z + o > unate.zeros + unate.ones)) {
            unate.input = v;
            unate.zeros = z;
            unate.ones = o;
        }
    }
    // A binate input wins over a unate one however many literals the latter has. With unateToo
    // false, input stays -1 even when unate literals exist.
    return best.input >= 0 ? best : unate;
}

bool FindUnitCube(CubeStack* stack, const UnateLevel& level, int32_t* input, int* value) {
    const CubeShape& s = stack->Shape();
    const uint64_t* active = stack->At(level.activeAt);
    for (int64_t i = 0; i < level.count; ++i) {
        const uint64_t* c = level.Cube(stack, i);
        int32_t literals = 0, where = -1;
        // Counting stops once two literals are seen; where is used only when the total is one, and
        // then it names that literal.
        for (int32_t w = 0; w < s.inputWords && literals < 2; ++w) {
            uint64_t l = ~cube::FullPairs(c[w]) & (s.ValidBits(w) & cube::kLowBits);
            literals += cube::CountBits(l);
            if (l != 0) where = w * 32 + __builtin_ctzll(l) / 2;
        }
        if (literals != 1) continue;
        uint64_t unserved = 0;
        // Outputs already set aside do not matter, so a cube may miss them and still qualify.
        for (int32_t w = 0; w < s.outputWords; ++w) unserved |= active[w] & ~c[s.inputWords + w];
        if (unserved != 0) continue;
        *input = where;
        *value = cube::Input(c, where) == 2u ? 1 : 0;
        return true;
    }
    return false;
}

namespace {

// The bits of output word w below output `split`.
inline uint64_t Below(int32_t split, int32_t w) {
    // For split 70, word 0 is all ones, word 1 is 0x3f and later words are 0. The two early
    // returns keep the shift between 1 and 63, as shifting by 64 is undefined.
    int32_t first = w * 64;
    if (split <= first) return 0;
    if (split >= first + 64) return ~uint64_t(0);
    return (uint64_t(1) << (split - first)) - 1;
}

}  // namespace

void ConsiderOutputSplit(CubeStack* stack, const UnateLevel& level, UnateChoice* choice) {
    const CubeShape& s = stack->Shape();
    const uint64_t* active = stack->At(level.activeAt);
    int32_t activeCount = 0;
    for (int32_t w = 0; w < s.outputWords; ++w) activeCount += cube::CountBits(active[w]);
    if (activeCount < 2) return;
    // The active output that has half of them below it.
    int32_t half = activeCount / 2, seen = 0, split = -1;
    for (int32_t w = 0; w < s.outputWords && split < 0; ++w) {
        int32_t here = cube::CountBits(active[w]);
        // Whole words are passed while they fit below the cut. With active outputs 3, 9, 70 and
        // 71, half is 2: word 0 uses up both, and the first active bit of word 1 gives split 70.
        if (seen + here <= half) {
            seen += here;
            continue;
        }
        uint64_t bits = active[w];
        for (int32_t j = seen; j < half; ++j) bits &= bits - 1;
        split = w * 64 + __builtin_ctzll(bits);
    }
    int64_t both = 0;
    // Cubes without a literal on the chosen input go to both cofactors: of 10 cubes with 3 and 4
    // literals, 3 are duplicated. With no input chosen, the output split is measured against the
    // full count.
    int64_t inputBoth = choice->input < 0 ? level.count : level.count - choice->zeros - choice->ones;
    for (int64_t i = 0; i < level.count && both < inputBoth; ++i) {
        const uint64_t* c = level.Cube(stack, i) + s.inputWords;
        uint64_t lower = 0, upper = 0;
        for (int32_t w = 0; w < s.outputWords; ++w) {
            uint64_t served = c[w] & active[w];
            lower |= served & Below(split, w);
            upper |= served & ~Below(split, w);
        }
        both += lower != 0 && upper != 0 ? 1 : 0;
    }
    // A tie keeps the input split. The input fields stay set either way, since PushSide tests
    // outputSplit first.
    if (both < inputBoth) choice->outputSplit = split;
}

Outcome PushOutputHalf(CubeStack* stack, const UnateLevel& parent, int32_t split, bool upper, UnateLevel* child) {
    const CubeShape& s = stack->Shape();
    child->stride = parent.stride;
    if (!stack->Push(s.outputWords, &child->activeAt) || !stack->Push(parent.count * parent.stride, &child->at))
        return Outcome::Short();
    uint64_t* active = stack->At(child->activeAt);
    const uint64_t* parentActive = stack->At(parent.activeAt);
    for (int32_t w = 0; w < s.outputWords; ++w)
        active[w] = parentActive[w] & (upper ? ~Below(split, w) : Below(split, w));
    size_t bytes = sizeof(uint64_t) * static_cast<size_t>(parent.stride);
    int64_t count = 0;
    for (int64_t i = 0; i < parent.count; ++i) {
        const uint64_t* c = parent.Cube(stack, i);
        uint64_t serves = 0;
        for (int32_t w = 0; w < s.outputWords; ++w) serves |= c[s.inputWords + w] & active[w];
        if (serves == 0) continue;
        // The cube is copied whole and may still name outputs of the other half; the child's
        // active words mask those out.
        std::memcpy(child->Cube(stack, count++), c, bytes);
    }
    child->count = count;
    stack->PopTo(child->at + count * child->stride);
    return Outcome::Done();
}

Outcome PushCofactor(CubeStack* stack, const UnateLevel& parent, int32_t input, int value, UnateLevel* child) {
    const CubeShape& s = stack->Shape();
    child->stride = parent.stride;
    if (!stack->Push(s.outputWords, &child->activeAt) || !stack->Push(parent.count * parent.stride, &child->at))
        return Outcome::Short();
    std::memcpy(stack->At(child->activeAt), stack->At(parent.activeAt), sizeof(uint64_t) * s.outputWords);
    // Value 0 wants the low bit of the pair and value 1 the high bit. A free pair 11 passes for
    // both, while 10 is dropped for value 0.
    uint32_t want = value == 0 ? 1u : 2u;
    size_t bytes = sizeof(uint64_t) * static_cast<size_t>(parent.stride);
    int64_t count = 0;
    for (int64_t i = 0; i < parent.count; ++i) {
        const uint64_t* c = parent.Cube(stack, i);
        if ((cube::Input(c, input) & want) == 0) continue;
        uint64_t* into = child->Cube(stack, count++);
        std::memcpy(into, c, bytes);
        // Once freed, the input has no literal in this child or its descendants, so Choose cannot
        // pick it again further down.
        cube::SetInput(into, input, 3u);
    }
    child->count = count;
    // The parent's words were only read, so the other side can still be laid from them.
    stack->PopTo(child->at + count * child->stride);
    return Outcome::Done();
}

}  // namespace unate
