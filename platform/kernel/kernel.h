// The kernel of the platform layer: memory, atoms, tasks, modules, files, INI
// files, resources, system facts and text.
#pragma once

#include "platform/kernel/atom.h"
#include "platform/kernel/file.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "platform/kernel/task.h"
#include "platform/kernel/task_state.h"
#include "platform/kernel/text.h"
#include "platform/kernel/types.h"
