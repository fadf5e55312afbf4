// Placeholder until the scheduler lands: one process-wide task state.
#include "platform/kernel/task_state.h"

namespace ts::kernel {

DosCwd& CurrentDosCwd()
{
    static DosCwd cwd;
    return cwd;
}

} // namespace ts::kernel
