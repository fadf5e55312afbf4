// A library with resources and no code, loaded by the resource call tests.
#include "platform/kernel/kernel.h"

TS_LIBRARY_NO_EXPORTS("RCRES", nullptr, nullptr)
