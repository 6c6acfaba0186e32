#include "pla/pla_file.h"

#include <cstring>

#include "engine/terms/bool_function.h"
#include "pla/storage_shortage.h"
#include "pla/whole_number.h"

void PlaCubes::Reset(int32_t inputs, int32_t width) {
    width_ = static_cast<size_t>(width);
    inputWords_ = (static_cast<size_t>(inputs) + 31) / 32;
    cubes_.Release();
    values_.Release();
    inputs_.Release();
}

bool PlaCubes::Append(const PlaCube& cube, const uint64_t* inputs, const char* outputs) {
    int64_t count = cubes_.Size();
    if (count == cubes_.Capacity()) {
        // The first cubes get room for 64; then the room doubles, up to
        // the most a file may have.
        int64_t room = count == 0 ? 64 : 2 * count;
        if (room > kMaxPlaCubes) room = kMaxPlaCubes;
        if (room <= count) return false;
        NullOnShortage nullOnShortage;
        if (!cubes_.Reserve(room) || !values_.Reserve(room * static_cast<int64_t>(width_)) ||
            !inputs_.Reserve(room * static_cast<int64_t>(inputWords_)))
            return false;
    }
    // Within the room made: the appends cannot fail.
    return cubes_.Append(cube) && values_.Append(outputs, static_cast<int64_t>(width_)) &&
           inputs_.Append(inputs, static_cast<int64_t>(inputWords_));
}

namespace {

std::string Where(const std::string& name, int line) { return name + ":" + std::to_string(line) + ": "; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Bytes below the space other than the blanks, and DEL.
bool IsControl(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u < 0x20 && !IsBlank(c)) || u == 0x7f;
}

// A byte as a message shows it: quoted when printable, else by its code.
std::string Shown(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f) return "'" + std::string(1, c) + "'";
    return "byte " + std::to_string(u);
}

// The characters a cube line may hold: the values and the separators.
bool IsCubeCharacter(char c) { return std::strchr("01-2?~34| \t\r", c) != nullptr && c != '\0'; }

std::vector<std::string> Words(const char* line, size_t length) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < length) {
        while (at < length && IsBlank(line[at])) ++at;
        size_t start = at;
        while (at < length && !IsBlank(line[at])) ++at;
        if (at > start) words.emplace_back(line + start, at - start);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

using ReadState = PlaReadState;

// The bytes of a UTF-8 byte-order mark, which some editors write first.
constexpr char kByteOrderMark[] = "\xef\xbb\xbf";
constexpr size_t kByteOrderMarkLength = sizeof kByteOrderMark - 1;

// A keyword that may stand once: an error when it stood before at *seen.
PlaError Once(ReadState& r, const std::string& key, int* seen) {
    if (*seen != 0)
        return Where(r.name, r.line) + "a second " + key + " line (the first is line " + std::to_string(*seen) + ")";
    *seen = r.line;
    return PlaError();
}

// The one whole number after .i, .o or .p, of at most limit.
PlaError CountOf(ReadState& r, const std::vector<std::string>& words, int64_t limit, const std::string& tooLarge,
                 int64_t* n) {
    const std::string& key = words[0];
    if (words.size() > 2) return Where(r.name, r.line) + "'" + Joined(words) + "': " + key + " takes one whole number";
    std::string arg = words.size() > 1 ? words[1] : std::string();
    switch (ReadWholeNumber(arg, limit, n)) {
    case WholeNumber::kValue: return PlaError();
    case WholeNumber::kTooLarge: return Where(r.name, r.line) + key + " " + arg + ": " + tooLarge;
    case WholeNumber::kNotANumber: break;
    }
    return Where(r.name, r.line) + key + " needs a whole number, not '" + arg + "'";
}

// A .phase gives one value per output: checked at the .phase line, or at
// .o when it came first.
PlaError CheckPhase(const ReadState& r) {
    size_t outputs = static_cast<size_t>(r.pla->outputs);
    if (r.phaseValues == outputs) return PlaError();
    return Where(r.name, r.phaseLine) + "'.phase " + std::string(r.phaseValues, '1') + "': " +
           std::to_string(r.phaseValues) + (r.phaseValues == 1 ? " value" : " values") + " for " +
           std::to_string(outputs) + (outputs == 1 ? " output" : " outputs");
}

// What a .i past the most inputs taken says: for the truth table of the
// answer lines, that they need one and that --minimise has no such limit.
std::string TooManyInputs(int64_t maxInputs) {
    if (maxInputs == kMaxVarCount)
        return "the answer lines need a truth table, of at most " + std::to_string(kMaxVarCount) +
               " inputs; --minimise has no such limit";
    return "at most " + std::to_string(maxInputs) + " inputs are supported";
}

PlaError ReadCount(ReadState& r, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    PlaFile& pla = *r.pla;
    int64_t n = 0;
    PlaError error;
    if (key == ".i") {
        if (!(error = Once(r, key, &r.inputsLine)).empty()) return error;
        pla.inputsLine = r.line;
        error = CountOf(r, words, r.maxInputs, TooManyInputs(r.maxInputs), &n);
        pla.inputs = static_cast<int32_t>(n);
    } else if (key == ".o") {
        if (!(error = Once(r, key, &pla.outputsLine)).empty()) return error;
        error = CountOf(r, words, kMaxPlaOutputs, "at most " + std::to_string(kMaxPlaOutputs) + " outputs are supported",
                        &n);
        if (error.empty() && n == 0) return Where(r.name, r.line) + ".o 0: the file has no output";
        pla.outputs = static_cast<int32_t>(n);
    } else {
        if (!(error = Once(r, key, &r.declaredLine)).empty()) return error;
        error = CountOf(r, words, kMaxPlaCubes, "too large, at most " + std::to_string(kMaxPlaCubes) + " cubes are read",
                        &r.declaredCubes);
    }
    if (!error.empty()) return error;
    if (key == ".o" && r.phaseLine != 0 && !(error = CheckPhase(r)).empty()) return error;
    if (pla.inputs >= 0 && pla.outputs >= 0 && key != ".p") pla.cubes.Reset(pla.inputs, pla.outputs);
    return PlaError();
}

PlaError ReadNames(ReadState& r, const std::vector<std::string>& words) {
    bool inputs = words[0] == ".ilb";
    PlaError error = Once(r, words[0], inputs ? &r.inputNamesLine : &r.outputNamesLine);
    if (!error.empty()) return error;
    (inputs ? r.pla->inputNames : r.pla->outputNames).assign(words.begin() + 1, words.end());
    return PlaError();
}

PlaError ReadKeyword(ReadState& r, const std::vector<std::string>& words) {
    const std::string& key = words[0];
    PlaFile& pla = *r.pla;
    if (key == ".i" || key == ".o" || key == ".p") return ReadCount(r, words);
    if (key == ".ilb" || key == ".ob") return ReadNames(r, words);
    if (key == ".type") {
        PlaError error = Once(r, key, &pla.typeLine);
        if (!error.empty()) return error;
        if (pla.cubes.Count() > 0)
            return Where(r.name, r.line) + ".type after the cubes: it must come before the first (line " +
                   std::to_string(pla.cubes.Cube(0).line) + ")";
        if (words.size() > 2)
            return Where(r.name, r.line) + "'" + Joined(words) + "': .type takes one of f, fd, fr, fdr, r or dr";
        std::string arg = words.size() > 1 ? words[1] : std::string();
        if (!ReadPlaType(arg.c_str(), &pla.sets))
            return Where(r.name, r.line) + "unknown .type '" + arg + "' (f, fd, fr, fdr, r or dr)";
        pla.type = words[1];
    } else if (key == ".e" || key == ".end") {
        r.ended = true;
    } else if (key == ".mv" || key == ".symbolic" || key == ".symbolic-output" || key == ".kiss" || key == ".pair") {
        return Where(r.name, r.line) + key + ": multiple-valued PLAs are not supported";
    } else if (key == ".phase") {
        // A 0 asks for that output's complement, which is not read here:
        // taking the cubes as they stand would make another function.
        std::string phase = words.size() > 1 ? words[1] : std::string();
        if (words.size() != 2 || phase.find_first_not_of('1') != std::string::npos)
            return Where(r.name, r.line) + "'" + Joined(words) +
                   "': .phase other than all 1 (every output as it stands) is not supported";
        r.phaseLine = r.line;
        r.phaseValues = phase.size();
        if (pla.outputs >= 0) return CheckPhase(r);
    }
    // Other keywords: nothing to do.
    return PlaError();
}

// The values of a cube line, without its blanks and bars.
std::string CubeValues(const char* line, size_t length) {
    std::string values;
    for (size_t i = 0; i < length; ++i)
        if (!IsBlank(line[i]) && line[i] != '|') values += line[i];
    return values;
}

// The values a cube of the file holds: one per input and output.
size_t CubeWidth(const PlaFile& pla) { return static_cast<size_t>(pla.inputs) + static_cast<size_t>(pla.outputs); }

// Input words a cube's input part takes on the stack while it is stored;
// wider ones take storage of their own.
constexpr int32_t kStackInputWords = 8;

// The message on a cube of other than CubeWidth values, at line number
// `line`; count is how many it has, as the message says them ("3", "more
// than 3").
PlaError WrongWidth(const ReadState& r, int line, const std::string& count) {
    const PlaFile& pla = *r.pla;
    return Where(r.name, line) + "a cube of " + count + " values; " + std::to_string(pla.inputs) + " inputs and " +
           std::to_string(pla.outputs) + " outputs make " + std::to_string(CubeWidth(pla));
}

// Whether c may stand at place `at` of a cube's values (an input value
// for the first inputs, then an output value); else the message, at the
// line being read.
PlaError CheckValue(const ReadState& r, size_t at, char c) {
    if (at < static_cast<size_t>(r.pla->inputs)) {
        if (std::strchr("01-2?", c) == nullptr || c == '\0')
            return Where(r.name, r.line) + Shown(c) + " is not an input value (0, 1, -, 2 or ?)";
    } else if (std::strchr("01234-~", c) == nullptr || c == '\0') {
        return Where(r.name, r.line) + Shown(c) + " is not an output value (1, 0, -, ~, 2, 3 or 4)";
    }
    return PlaError();
}

// Stores a cube of all its values, which began at line `line`.
PlaError StoreCube(ReadState& r, const std::string& values, int line) {
    PlaFile& pla = *r.pla;
    PlaCube cube;
    cube.line = line;
    uint64_t inputWords[kStackInputWords];
    std::unique_ptr<uint64_t[]> wide;
    int32_t wordCount = pla.cubes.InputWordCount();
    uint64_t* words = inputWords;
    if (wordCount > kStackInputWords) {
        {
            NullOnShortage nullOnShortage;
            wide = NewArray<uint64_t>(wordCount);
        }
        if (!wide) return r.name + ": not enough memory for " + std::to_string(pla.cubes.Count() + 1) + " cubes";
        words = wide.get();
    }
    for (int32_t w = 0; w < wordCount; ++w) words[w] = 0;
    for (int32_t i = 0; i < pla.inputs; ++i) {
        char c = values[static_cast<size_t>(i)];
        int32_t v = pla.inputs - 1 - i;  // the leftmost input is the highest variable
        uint64_t pair = c == '0' ? 1u : c == '1' ? 2u : c == '?' ? 0u : 3u;
        words[v / 32] |= pair << (2 * (v % 32));
        if (v < 32) {
            uint32_t bit = 1u << v;
            if (c == '1') cube.ones |= bit;
            if (c == '-' || c == '2') cube.dashes |= bit;
        }
        if (c == '?') cube.empty = true;
    }
    if (pla.cubes.Count() == kMaxPlaCubes)
        return Where(r.name, line) + "more than " + std::to_string(kMaxPlaCubes) + " cubes: no more are read";
    if (!pla.cubes.Append(cube, words, values.c_str() + pla.inputs))
        return r.name + ": not enough memory for " + std::to_string(pla.cubes.Count() + 1) + " cubes";
    return PlaError();
}

// The values of a cube line go to the cube being gathered (a new one when
// none is): a cube of all its values is stored; one with fewer waits for
// the next lines; a line that gives it more is an error at the line where
// it began.
PlaError ReadCube(ReadState& r, const char* line, size_t length) {
    size_t width = CubeWidth(*r.pla);
    if (r.pendingLine == 0) {
        r.pending.clear();
        r.pendingLine = r.line;
    }
    size_t before = r.pending.size();
    for (size_t i = 0; i < length; ++i)
        if (!IsBlank(line[i]) && line[i] != '|') r.pending += line[i];
    if (r.pending.size() > width) return WrongWidth(r, r.pendingLine, std::to_string(r.pending.size()));
    for (size_t at = before; at < r.pending.size(); ++at) {
        PlaError error = CheckValue(r, at, r.pending[at]);
        if (!error.empty()) return error;
    }
    if (r.pending.size() < width) return PlaError();
    int began = r.pendingLine;
    r.pendingLine = 0;
    return StoreCube(r, r.pending, began);
}

// The message on a keyword line or the end of the file inside a cube that
// has not all its values, at the line where it began; empty when no cube
// is being gathered.
PlaError UnfinishedCube(const ReadState& r) {
    if (r.pendingLine == 0) return PlaError();
    return WrongWidth(r, r.pendingLine, std::to_string(r.pending.size()));
}

// A line that is neither a keyword nor a comment: a cube once .i and .o
// are known; before that a title, unless it could be a cube.
PlaError ReadOtherLine(ReadState& r, const char* line, size_t length) {
    const PlaFile& pla = *r.pla;
    if (pla.inputs >= 0 && pla.outputs >= 0) return ReadCube(r, line, length);
    for (size_t i = 0; i < length; ++i)
        if (!IsCubeCharacter(line[i])) return PlaError();
    return Where(r.name, r.line) + "a cube before the " + (pla.inputs < 0 ? ".i" : ".o") +
           " line: its width is not known";
}

// The message on a control character in line number `line`: a cube's
// counts its real values, so that a reader sees which of them is missing;
// of a line that has not ended (finished false), the values so far.
PlaError ControlCharacter(const ReadState& r, int line, const char* text, size_t length, char c, bool keyword,
                          bool finished) {
    std::string where = Where(r.name, line) + Shown(c) + " (a control character) in ";
    if (keyword) return where + "a keyword line";
    if (r.pla->inputs < 0 || r.pla->outputs < 0) return where + "a line before .i and .o";
    size_t count = 0;
    for (char v : CubeValues(text, length)) count += IsControl(v) ? 0 : 1;
    return where + "a cube of " + std::to_string(count) + " values" + (finished ? "" : " so far");
}

// The part of a line before its comment, where its first value or keyword
// stands (*start; length when the part is blank).
size_t BeforeComment(const char* line, size_t length, size_t* start) {
    const char* comment = static_cast<const char*>(std::memchr(line, '#', length));
    if (comment != nullptr) length = static_cast<size_t>(comment - line);
    *start = 0;
    while (*start < length && IsBlank(line[*start])) ++*start;
    return length;
}

// The message on the first control character of the part of line number
// `line` before its comment, or empty.
PlaError FindControlCharacter(const ReadState& r, int line, const char* text, size_t length, bool keyword,
                              bool finished) {
    for (size_t i = 0; i < length; ++i)
        if (IsControl(text[i])) return ControlCharacter(r, line, text, length, text[i], keyword, finished);
    return PlaError();
}

// One line without its line end.
PlaError ReadLine(ReadState& r, const char* line, size_t length) {
    size_t start = 0;
    length = BeforeComment(line, length, &start);
    if (start == length) return PlaError();
    bool keyword = line[start] == '.';
    PlaError error = FindControlCharacter(r, r.line, line, length, keyword, true);
    if (!error.empty()) return error;
    if (keyword) {
        if (!(error = UnfinishedCube(r)).empty()) return error;
        return ReadKeyword(r, Words(line, length));
    }
    return ReadOtherLine(r, line, length);
}

// The checks that need the whole file, and the warning on a .p that
// claims another number of cubes than a file read as it stands holds.
PlaError CheckWhole(const ReadState& r) {
    PlaFile& pla = *r.pla;
    if (pla.inputs < 0) return Where(r.name, r.line) + "no .i line: the number of inputs is missing";
    if (pla.outputs < 0) return Where(r.name, r.line) + "no .o line: the number of outputs is missing";
    PlaError error = UnfinishedCube(r);
    if (!error.empty()) return error;
    int64_t held = pla.cubes.Count();
    if (r.declaredCubes < 0 || r.declaredCubes == held) return PlaError();
    if (!r.ended && held < r.declaredCubes)
        return Where(r.name, r.line) + "ends after " + std::to_string(held) + " of the " +
               std::to_string(r.declaredCubes) + " cubes that .p announces";
    pla.warning = Where(r.name, r.declaredLine) + "warning: .p says " + std::to_string(r.declaredCubes) +
                  " cubes, the file has " + std::to_string(held);
    return PlaError();
}

}  // namespace

PlaReader::PlaReader(const std::string& name, PlaFile* pla, int64_t maxInputs) : state_(name, pla, maxInputs) {
    *pla = PlaFile();
}

PlaError PlaReader::Read(const char* text, size_t length, bool last, size_t* used) {
    ReadState& r = state_;
    size_t at = 0;
    *used = 0;
    if (!r.started && length > 0) {
        size_t seen = length < kByteOrderMarkLength ? length : kByteOrderMarkLength;
        bool mark = std::memcmp(text, kByteOrderMark, seen) == 0;
        if (mark && seen < kByteOrderMarkLength && !last) return PlaError();  // the rest of it comes next
        r.started = true;
        if (mark && seen == kByteOrderMarkLength) at = seen;
    }
    while (at < length && !r.ended) {
        const char* end = static_cast<const char*>(std::memchr(text + at, '\n', length - at));
        if (end == nullptr && !last) break;
        size_t lineLength = end != nullptr ? static_cast<size_t>(end - (text + at)) : length - at;
        ++r.line;
        PlaError error = ReadLine(r, text + at, lineLength);
        if (!error.empty()) return error;
        at += lineLength + (end != nullptr ? 1 : 0);
    }
    *used = at;
    if (!last) return PlaError();
    if (!r.started) return r.name + ": the file is empty";
    return CheckWhole(r);
}

PlaError PlaReader::CheckUnfinishedLine(const char* text, size_t length) const {
    size_t start = 0;
    length = BeforeComment(text, length, &start);
    if (start == length) return PlaError();
    bool keyword = text[start] == '.';
    PlaError error = FindControlCharacter(state_, state_.line + 1, text, length, keyword, false);
    if (!error.empty()) return error;
    if (keyword) return UnfinishedCube(state_);
    if (state_.pla->inputs < 0 || state_.pla->outputs < 0) return error;
    // A cube that already has more values than its width, with those it
    // gathered on earlier lines.
    size_t gathered = state_.pendingLine != 0 ? state_.pending.size() : 0;
    size_t values = gathered, width = CubeWidth(*state_.pla);
    for (size_t i = 0; i < length && values <= width; ++i) values += IsBlank(text[i]) || text[i] == '|' ? 0 : 1;
    int began = state_.pendingLine != 0 ? state_.pendingLine : state_.line + 1;
    if (values > width) return WrongWidth(state_, began, "more than " + std::to_string(width));
    return PlaError();
}

PlaError ReadPla(const std::string& name, const char* text, size_t length, PlaFile* pla, int64_t maxInputs) {
    PlaReader reader(name, pla, maxInputs);
    size_t used = 0;
    return reader.Read(text, length, true, &used);
}

PlaError ReadPla(const std::string& name, const std::string& text, PlaFile* pla, int64_t maxInputs) {
    return ReadPla(name, text.data(), text.size(), pla, maxInputs);
}
