// A library with bitmap resources and no code, loaded by the LoadBitmap tests.
#include "platform/kernel/kernel.h"

TS_LIBRARY_NO_EXPORTS("GDIBMPS", nullptr, nullptr)
