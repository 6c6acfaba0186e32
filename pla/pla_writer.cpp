#include "pla/pla_writer.h"

namespace {

void AppendNames(const char* key, const std::vector<std::string>& names, size_t first, size_t count,
                 std::string* text) {
    *text += key;
    for (size_t i = first; i < first + count; ++i) *text += " " + names[i];
    *text += "\n";
}

void AppendProduct(const MultiOutputCover& cover, int32_t p, std::string* text) {
    uint32_t mask = cover.Mask(p), bits = cover.Bits(p);
    for (int32_t v = cover.InputCount() - 1; v >= 0; --v)
        *text += ((mask >> v) & 1u) == 0 ? '-' : ((bits >> v) & 1u) != 0 ? '1' : '0';
    *text += ' ';
    for (int32_t k = 0; k < cover.OutputCount(); ++k) *text += cover.Serves(p, k) ? '1' : '0';
    *text += '\n';
}

}  // namespace

std::string FormatMinimisedPla(const MultiOutputCover& cover, const PlaFile& source, int32_t only) {
    int32_t products = cover.ProductCount();
    std::string text = "# " + std::to_string(products) + (products == 1 ? " product, " : " products, ");
    text += cover.Proven() ? std::string("the fewest") : "at least " + std::to_string(cover.LowerBound());
    if (TellsOfShortage(cover)) text += "; memory ran short";
    text += "\n.i " + std::to_string(cover.InputCount()) + "\n.o " + std::to_string(cover.OutputCount()) + "\n";
    // Names are carried over only where they name every input or output:
    // of a line with too few or too many, no name is surely whose.
    if (!source.inputNames.empty() && source.inputNames.size() == static_cast<size_t>(source.inputs))
        AppendNames(".ilb", source.inputNames, 0, source.inputNames.size(), &text);
    if (!source.outputNames.empty() && source.outputNames.size() == static_cast<size_t>(source.outputs)) {
        size_t first = only >= 0 ? static_cast<size_t>(only) : 0;
        AppendNames(".ob", source.outputNames, first, static_cast<size_t>(cover.OutputCount()), &text);
    }
    text += ".type f\n.p " + std::to_string(products) + "\n";
    text.reserve(text.size() + static_cast<size_t>(products) *
                                   static_cast<size_t>(cover.InputCount() + cover.OutputCount() + 2) + 3);
    for (int32_t p = 0; p < products; ++p) AppendProduct(cover, p, &text);
    text += ".e\n";
    return text;
}

bool TellsOfShortage(const MultiOutputCover& cover) { return cover.WeakenedBy().IsShort() && !cover.Proven(); }
