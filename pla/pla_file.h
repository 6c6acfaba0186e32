#ifndef TARVOLIN_PLA_PLA_FILE_H
#define TARVOLIN_PLA_PLA_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "containers/growable_array.h"
#include "engine/terms/bool_function.h"
#include "engine/whole_file/pla_function.h"

// A two-level PLA file as the logic-synthesis field writes it: .i (inputs),
// .o (outputs), .type (which of the ON, DC and OFF sets the cubes give),
// .ilb and .ob (the names of the inputs and of the outputs), .p (the number
// of cubes the file claims), and the cubes, each its input part (one of 0,
// 1, -, 2 or ? per input, the leftmost for the highest variable) and its
// output part (one value per output), up to .e. A cube may run over
// several lines: its values are gathered across line ends (comments and
// blank lines passed over) until it has one per input and output. Comments
// (#) and unknown keywords are passed over, as is a title line before .i
// and .o that could not be a cube.

// The most cubes a file may have: every cube is kept in memory (16 bytes,
// two bits per input and a byte per output), and ten million make a file
// of hundreds of megabytes.
constexpr int64_t kMaxPlaCubes = 10000000;
// The most outputs a file may have: a cube line holds a value for each.
constexpr int64_t kMaxPlaOutputs = 1000000;
// The most inputs a file may have where no truth table is made of it (see
// ReadPla): as many as outputs, each two bits of every cube.
constexpr int64_t kMaxPlaInputs = 1000000;

struct PlaCube {
    uint32_t ones = 0;    // inputs that must be 1 (bit v for variable v); of files of at most 32 inputs
    uint32_t dashes = 0;  // inputs that may be either; of files of at most 32 inputs
    bool empty = false;   // an input part that covers no state ('?')
    int32_t line = 0;     // where it starts in the file
};

// The cubes of a file in file order, each with its input part in words and
// its output part as written, in storage taken with nothrow new that
// doubles as it fills. Owns its storage.
//
// An input part is InputWordCount() 64-bit words of two bits an input, as
// the cube engine lays them (engine/cubes/cube.h): input v, the v-th from
// the right, at bits 2 * (v % 32) and 2 * (v % 32) + 1 of word v / 32, 01
// for 0, 10 for 1, 11 for - and 2, and 00 for ?; the bits above the last
// input are 0.
class PlaCubes {
public:
    int32_t Count() const { return static_cast<int32_t>(cubes_.Size()); }
    const PlaCube& Cube(int32_t i) const { return cubes_[i]; }
    // The output part of cube i: one value per output, as written.
    const char* Outputs(int32_t i) const { return values_.Data() + static_cast<size_t>(i) * width_; }
    // The input part of cube i.
    const uint64_t* InputWords(int32_t i) const { return inputs_.Data() + static_cast<size_t>(i) * inputWords_; }
    int32_t InputWordCount() const { return static_cast<int32_t>(inputWords_); }

    // Empties the store for cubes of the given numbers of inputs and output
    // values.
    void Reset(int32_t inputs, int32_t width);
    // Appends a cube, its input words and its width output values; false
    // when storage is short (the store is then as it was).
    bool Append(const PlaCube& cube, const uint64_t* inputs, const char* outputs);

private:
    size_t width_ = 0;               // output values per cube
    size_t inputWords_ = 0;          // input words per cube
    GrowableArray<PlaCube> cubes_;   // Count() cubes
    GrowableArray<char> values_;     // Count() * width_ output values
    GrowableArray<uint64_t> inputs_;  // Count() * inputWords_ input words
};

struct PlaFile {
    int32_t inputs = -1;
    int32_t outputs = -1;
    std::string type = "fd";  // the .type word
    PlaType sets;             // the sets that type lets the cubes give (fd's by default)
    int typeLine = 0;
    int inputsLine = 0;
    int outputsLine = 0;
    std::vector<std::string> inputNames;   // .ilb, leftmost input first; empty when the file names none
    std::vector<std::string> outputNames;  // .ob, output 0 first; empty when the file names none
    PlaCubes cubes;
    // A line for standard error about a file that was read all the same
    // ("NAME:LINE: warning: ..."), or empty: a file ending with .e whose .p
    // claims another number of cubes than it holds.
    std::string warning;
};

// The outcome of reading or expanding: empty when all went well, else one
// line saying what is wrong and where ("FILE:LINE: ...").
using PlaError = std::string;

// Reads a PLA from its text; name is the file name used in messages. A
// file that could be read in more than one way is an error: a second .i,
// .o, .p or .type line, a .type after the first cube, a cube before .i or
// .o, a keyword with more words than it takes, a control character in a
// line, a second .ilb or .ob, a .phase of more or fewer values than
// outputs. A keyword line or the end of the file inside a cube that has
// not all its values is an error at the line where that cube began ("a
// cube of N values; ..."), and so is a line that gives a cube more values
// than it takes. A file of no byte at all is said to be empty ("NAME: the
// file is empty"); a UTF-8 byte-order mark at its start is passed over.
// Names are kept as given, also when there are more or fewer than inputs
// or outputs (files of the field have such lines).
//
// .p is the count the file claims, not a rule over it: a file that ends
// with .e (or holds at least as many cubes) and holds another number is
// read as it stands, with pla->warning set (the .p line and both counts);
// a file that ends without .e before the cubes .p announces is cut short,
// an error at its last line ("ends after N of the M cubes that .p
// announces").
//
// maxInputs is the most inputs the caller takes (.i past it is an error at
// its line): the truth table's kMaxVarCount (engine/terms/bool_function.h)
// for the modes that make one, the answer lines ("the answer lines need a
// truth table, of at most 30 inputs; --minimise has no such limit"), up to
// kMaxPlaInputs for those that work on the cubes ("at most N inputs are
// supported"). *pla is replaced; after an error it holds what
// was read up to the line named.
PlaError ReadPla(const std::string& name, const char* text, size_t length, PlaFile* pla,
                 int64_t maxInputs = kMaxVarCount);
PlaError ReadPla(const std::string& name, const std::string& text, PlaFile* pla,
                 int64_t maxInputs = kMaxVarCount);

// What the reader keeps between lines besides the file itself; only
// PlaReader reads or writes it.
struct PlaReadState {
    PlaReadState(const std::string& fileName, PlaFile* file, int64_t mostInputs)
        : name(fileName), pla(file), maxInputs(mostInputs) {}

    const std::string& name;
    PlaFile* pla;
    int64_t maxInputs;                                             // the most inputs taken
    int line = 0;                                                  // lines read
    int inputsLine = 0, inputNamesLine = 0, outputNamesLine = 0;  // where each keyword stood, or 0
    int declaredLine = 0;                                          // the .p line, or 0
    int64_t declaredCubes = -1;                                    // its count, or -1
    int phaseLine = 0;                                             // the .phase line, or 0
    size_t phaseValues = 0;                                        // its values, all 1
    bool started = false;  // a byte of the text was read (and a byte-order mark passed over)
    bool ended = false;    // .e was read
    std::string pending;   // the values of a cube that has not all of them yet
    int pendingLine = 0;   // the line where that cube began, or 0 when there is none
};

// Reads a PLA as ReadPla does, from its text as it comes, one piece after
// another, each line as soon as it is whole: a bad line is refused once it
// has been read, whatever follows it. The reader keeps no text; what it
// leaves of a piece, the start of a line, opens the next one.
class PlaReader {
public:
    // Reads into *pla, which is replaced; name is the file name used in
    // messages, and must outlive the reader; maxInputs as ReadPla's.
    PlaReader(const std::string& name, PlaFile* pla, int64_t maxInputs = kMaxVarCount);

    // Reads the lines of text[0, length) that end in it. With last, the
    // text is the end of the file (length may be 0): its last line need
    // not end, and the checks that need the whole file are made. Sets
    // *used to the bytes read (the lines with their line ends, a leading
    // byte-order mark); the rest must open the next piece. Returns empty,
    // or the message, as ReadPla. Once .e was read, nothing more is read:
    // the end of the file may follow at once.
    PlaError Read(const char* text, size_t length, bool last, size_t* used);
    // text[0, length) is the start of a line that has not ended, as Read
    // left it. Returns the message when what has come of the line already
    // makes it bad (a control character, a cube of more values than its
    // width), else empty.
    PlaError CheckUnfinishedLine(const char* text, size_t length) const;
    // Whether .e was read.
    bool Ended() const { return state_.ended; }

private:
    PlaReadState state_;
};

#endif
