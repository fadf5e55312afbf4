// Everything a program of the suite sees of the platform.
#pragma once

#include "platform/kernel/kernel.h"
#if __has_include("platform/gdi/gdi.h")
#include "platform/gdi/gdi.h"
#endif
#if __has_include("platform/user/user.h")
#include "platform/user/user.h"
#endif
