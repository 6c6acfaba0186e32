// Minimises the README's function of three variables (outputs 0, 1, x, 1,
// 0, 1, 1, 0) and prints its cover in the program's pattern notation, the
// highest variable first, one product a line, then the version.
#include <cstdio>

#include <tarvolin/minimise.h>
#include <tarvolin/outcome.h>
#include <tarvolin/version.h>

int main() {
    tarvolin::SumOfProducts sum;
    tarvolin::Outcome outcome = tarvolin::MinimiseTruthTable(3, "01x10110", &sum);
    if (!outcome.IsDone()) {
        char cause[80];
        outcome.Describe(cause, sizeof cause);
        std::fprintf(stderr, "consumer: %s\n", cause);
        return 1;
    }
    for (int32_t p = 0; p < sum.Products(); ++p) {
        for (int32_t v = sum.Inputs() - 1; v >= 0; --v) std::putchar(sum.Literal(p, v));
        std::putchar('\n');
    }
    std::printf("%s %s\n", sum.Proven() ? "proven" : "unproven", TARVOLIN_VERSION);
    return 0;
}
