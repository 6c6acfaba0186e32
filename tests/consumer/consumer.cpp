// Minimises the README's function of three variables (outputs 0, 1, x, 1,
// 0, 1, 1, 0) and prints its cover in the program's pattern notation, the
// highest variable first, one product a line; then the README's PLA of two
// inputs and two outputs (cubes 01 10 and 1- 11), its products as a PLA
// writes them; then whether both are proven, and the version.
#include <cstdio>

#include <tarvolin/minimise.h>
#include <tarvolin/outcome.h>
#include <tarvolin/version.h>

namespace {

int Failed(const tarvolin::Outcome& outcome) {
    char cause[80];
    outcome.Describe(cause, sizeof cause);
    std::fprintf(stderr, "consumer: %s\n", cause);
    return 1;
}

}  // namespace

int main() {
    tarvolin::SumOfProducts sum;
    tarvolin::Outcome outcome = tarvolin::MinimiseTruthTable(3, "01x10110", &sum);
    if (!outcome.IsDone()) return Failed(outcome);
    for (int32_t p = 0; p < sum.Products(); ++p) {
        for (int32_t v = sum.Inputs() - 1; v >= 0; --v) std::putchar(sum.Literal(p, v));
        std::putchar('\n');
    }
    tarvolin::PlaFunction pla;
    tarvolin::SumOfProducts plaSum;
    if (!pla.Start(2, 2, "fd") || pla.AddCube("01", "10") != tarvolin::CubeAdded::kAdded ||
        pla.AddCube("1-", "11") != tarvolin::CubeAdded::kAdded) {
        std::fprintf(stderr, "consumer: the PLA's cubes were not taken\n");
        return 1;
    }
    outcome = tarvolin::MinimisePla(pla, &plaSum);
    if (!outcome.IsDone()) return Failed(outcome);
    for (int32_t p = 0; p < plaSum.Products(); ++p) {
        for (int32_t v = plaSum.Inputs() - 1; v >= 0; --v) std::putchar(plaSum.Literal(p, v));
        std::putchar(' ');
        for (int32_t k = 0; k < plaSum.Outputs(); ++k) std::putchar(plaSum.Serves(p, k) ? '1' : '0');
        std::putchar('\n');
    }
    std::printf("%s %s\n", sum.Proven() && plaSum.Proven() ? "proven" : "unproven", TARVOLIN_VERSION);
    return 0;
}
