// A sink that appends to a byte vector (tests, tools, the bench).
#pragma once

#include <vector>

#include "viewer/encoders/common/byte_sink.h"

namespace ts::enc {

inline ByteSink MemorySink(std::vector<BYTE>& out)
{
    return ByteSink{[](void* context, const BYTE* bytes, std::size_t count) -> std::int16_t {
                        auto& v = *static_cast<std::vector<BYTE>*>(context);
                        v.insert(v.end(), bytes, bytes + count);
                        return 0;
                    },
                    &out};
}

} // namespace ts::enc
