// Writes the C++ source that defines a module's resource table.
#pragma once

#include <ostream>
#include <vector>

#include "platform/rc/script_parser.h"

namespace ts::rc {

void EmitTable(std::ostream& out, const std::vector<CompiledResource>& resources, const std::string& origin);

} // namespace ts::rc
