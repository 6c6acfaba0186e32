#ifndef TARVOLIN_PLA_PLA_WRITER_H
#define TARVOLIN_PLA_PLA_WRITER_H

#include <cstdint>
#include <string>

#include "engine/whole_file/whole_file_cover.h"
#include "pla/pla_file.h"

// The text of a minimised PLA, as the field's tools and this companion read
// it:
//
//   # N products, the fewest          (or: # N products, at least M;
//                                      # 1 product, ... for one; and
//                                      "; memory ran short" after the
//                                      bound when the cover's
//                                      TellsOfShortage says so)
//   .i INPUTS
//   .o OUTPUTS
//   .ilb ...                          (when the source names all its inputs)
//   .ob ...                           (when the source names all its outputs)
//   .type f
//   .p N
//   1-0 10                            (one line per product)
//   .e
//
// A product's input part has one of 0, 1, - per input, the highest variable
// leftmost; its output part a 1 for each output it serves and a 0 for each
// other. Type f gives the ON-set alone: a 0 puts the product in no set of
// that output, and every state no product gives an output is OFF there, so
// the file reads back as the function of the cover with no don't-care left.
//
// cover's inputs are the source's, its outputs the source's outputs, or
// its output `only` alone (only >= 0), whose .ob name is the one carried
// over. Returns the text.
std::string FormatMinimisedPla(const WholeFileCover& cover, const PlaFile& source, int32_t only);

#endif
