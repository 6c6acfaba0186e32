#include "pla/pla_writer.h"

namespace {

void AppendNames(const char* key, const std::vector<std::string>& names, size_t first, size_t count,
                 std::string* text) {
    *text += key;
    for (size_t i = first; i < first + count; ++i) *text += " " + names[i];
    *text += "\n";
}

void AppendProduct(const CubeShape& s, const uint64_t* c, std::string* text) {
    // An input's pair: 01 the literal at 0, 10 at 1, 11 free (a product
    // is never empty).
    for (int32_t v = s.inputs - 1; v >= 0; --v) *text += "?01-"[cube::Input(c, v)];
    *text += ' ';
    for (int32_t k = 0; k < s.outputs; ++k) *text += cube::Serves(s, c, k) ? '1' : '0';
    *text += '\n';
}

}  // namespace

std::string FormatMinimisedPla(const WholeFileCover& cover, const PlaFile& source, int32_t only) {
    const CubeShape& s = cover.products.Shape();
    int64_t products = cover.products.Count();
    std::string text = "# " + std::to_string(products) + (products == 1 ? " product, " : " products, ");
    text += cover.Proven() ? std::string("the fewest") : "at least " + std::to_string(cover.lowerBound);
    if (cover.TellsOfShortage()) text += "; memory ran short";
    text += "\n.i " + std::to_string(s.inputs) + "\n.o " + std::to_string(s.outputs) + "\n";
    // Names are carried over only where they name every input or output:
    // of a line with too few or too many, no name is surely whose.
    if (!source.inputNames.empty() && source.inputNames.size() == static_cast<size_t>(source.inputs))
        AppendNames(".ilb", source.inputNames, 0, source.inputNames.size(), &text);
    if (!source.outputNames.empty() && source.outputNames.size() == static_cast<size_t>(source.outputs)) {
        size_t first = only >= 0 ? static_cast<size_t>(only) : 0;
        AppendNames(".ob", source.outputNames, first, static_cast<size_t>(s.outputs), &text);
    }
    text += ".type f\n.p " + std::to_string(products) + "\n";
    text.reserve(text.size() + static_cast<size_t>(products) * (static_cast<size_t>(s.inputs) + s.outputs + 2) + 3);
    for (int64_t p = 0; p < products; ++p) AppendProduct(s, cover.products.Cube(p), &text);
    text += ".e\n";
    return text;
}
