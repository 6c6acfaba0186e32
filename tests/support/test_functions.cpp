#include "tests/support/test_functions.h"

#include <cstdlib>

void MakeFunction(BoolFunction& f, int32_t varCount, const std::string& outputs) {
    f.varCount = varCount;
    f.stateCount = PowerOfTwo(varCount);
    f.values.Create(f.stateCount);
    f.careMask.Create(f.stateCount);
    f.values.Fill(0);
    f.careMask.Fill(1);
    for (int32_t s = 0; s < f.stateCount && s < static_cast<int32_t>(outputs.size()); ++s) {
        if (outputs[s] == '1') f.values.Set(s);
        if (outputs[s] == 'x') f.careMask.Clear(s);
    }
}

std::string RandomOutputs(std::mt19937& rng, int32_t varCount, double ones, double dontCares) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::string outputs;
    for (int32_t s = 0; s < PowerOfTwo(varCount); ++s) {
        double r = u(rng);
        outputs += r < ones ? '1' : r < ones + dontCares ? 'x' : '0';
    }
    return outputs;
}

std::string SeededRandomOutputs(uint32_t seed, int32_t varCount, double ones, double dontCares) {
    std::mt19937 rng(seed);
    return RandomOutputs(rng, varCount, ones, dontCares);
}

std::string CountRangeOutputs(int32_t varCount, int low, int high) {
    std::string outputs;
    for (int32_t s = 0; s < PowerOfTwo(varCount); ++s) {
        int ones = __builtin_popcount(static_cast<uint32_t>(s));
        outputs += ones >= low && ones <= high ? '1' : '0';
    }
    return outputs;
}

std::string CountBitOutputs(int32_t varCount, int bit) {
    std::string outputs;
    for (int32_t s = 0; s < PowerOfTwo(varCount); ++s)
        outputs += ((__builtin_popcount(static_cast<uint32_t>(s)) >> bit) & 1) ? '1' : '0';
    return outputs;
}

std::string Capture(void (*print)(const void* what, FILE* out), const void* what) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    print(what, out);
    fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::string GenerationsText(const ImplicantList& first) {
    return Capture([](const void* what, FILE* out) {
        PrintGenerations(*static_cast<const ImplicantList*>(what), out);
    }, &first);
}

std::string ChartText(const PrimeChart& chart) {
    return Capture([](const void* what, FILE* out) {
        PrintChart(*static_cast<const PrimeChart*>(what), out);
    }, &chart);
}

std::string DialogInput(int32_t varCount, const std::string& outputs) {
    std::string input = std::to_string(varCount) + "\n\n";
    for (char c : outputs) {
        input += c;
        input += '\n';
    }
    return input + "n\nn\n";
}

std::string ReadBack(FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    return text;
}
