// The tone dialogs' parameter files on arbitrary bytes: a file is either
// refused with the records as they were, or every record it gives is one the
// tone operations may take (and writes back byte for byte).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/app/adjust_files.h"
#include "editor/app/tone_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MAPDATA records[5];
    for (MAPDATA& m : records) m = tsedit::IdentityLevels();
    if (tsedit::DecodeRecords(data, size, records)) {
        for (const MAPDATA& m : records)
            if (!tsedit::RecordValid(m)) std::abort();
        if (std::memcmp(tsedit::EncodeRecords(records).data(), data, size) != 0) std::abort();
    } else {
        for (const MAPDATA& m : records)
            if (m.low != 0 || m.high != 255 || m.scale != 1.0 || m.gamma != 1.0) std::abort();
    }
    std::uint8_t tables[tsedit::kToneFileBytes] = {};
    if (tsedit::DecodeTables(data, size, tables)) {
        std::uint8_t one[256];
        std::memcpy(one, tables, 256);
        tsedit::SmoothTable(one);
        if (one[0] != tables[0] || one[255] != tables[255]) std::abort();
        if (size >= 4)
            tsedit::CurveSegment(one, std::int8_t(data[0]) * 9, data[1] * 3, data[2] * 5, std::int8_t(data[3]) * 7);
    }
    return 0;
}
