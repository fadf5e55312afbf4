// Built without SDL2: the on-screen backend is not available.
#include <cstdio>

#include "platform/backend/backend.h"

namespace ts::backend {

int RunSdl(const RunOptions&)
{
    std::fprintf(stderr, "this build has no SDL2 backend\n");
    return 2;
}

} // namespace ts::backend
