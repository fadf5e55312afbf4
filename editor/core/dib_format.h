// The packed-DIB layout lives below the image core and the imaging libraries
// it calls, so that neither folder includes the other.
#pragma once

#include "common/imaging/dib_format.h"
