// Mirrors and quarter turns of a picture, in place.
#pragma once

#include <cstdint>

#include "viewer/app/imgstore/picture_table.h"

namespace imgstore {

// type: IMAGE_MIRROR_X, IMAGE_MIRROR_Y, IMAGE_ROTATE_LEFT, IMAGE_ROTATE_RIGHT.
// Returns 0, IMAGE_BAD_ARGUMENT for another type, or DEC_NO_MEMORY when a
// rotation cannot get its working block (the picture is then unchanged).
std::int16_t EditPicture(Picture& p, std::int16_t type);

} // namespace imgstore
