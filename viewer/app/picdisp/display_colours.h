// Colour reduction for indexed screens: the shared ordered dither of B,G,R
// lines to a regular colour cube.
#pragma once

#include "common/imaging/ordered_dither.h"

namespace picdisp {

using Colour = ts::imaging::CubeColour;
using CubeDither = ts::imaging::CubeDither;

} // namespace picdisp
