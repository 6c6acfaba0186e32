#ifndef TARVOLIN_PLA_CHECK_MODE_H
#define TARVOLIN_PLA_CHECK_MODE_H

#include <string>

// tarvolin-pla --check A B: whether the PLA file B gives the same function
// as A wherever A cares: on every (state, output) pair that A does not
// make a don't-care, both are ON or both are OFF (a don't-care of B there
// is a difference). Any number of inputs; the check works on the files'
// cubes (the cube equivalence check, engine/cubes/cover_equivalence.h),
// never on a truth table.
//
// Returns the exit status: 0 when they are the same, with nothing written;
// 1 with one line on standard output when they differ, naming the lowest
// output where they do and a cube of states there, its inputs as a PLA's
// input part:
//
//   a.pla and b.pla differ in output 2: states 1-0- are ON in a.pla and OFF in b.pla
//
// ("OFF in a.pla and ON in b.pla", or "cared for in a.pla and don't-cares
// in b.pla"), or when their inputs or outputs differ (the counts of each);
// 1 after one line on standard error ("tarvolin-pla: ...") for a bad file,
// as the other modes say it, or storage that ran short.
int RunCheckMode(const std::string& pathA, const std::string& pathB);

#endif
