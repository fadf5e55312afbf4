/*
 * Converts tone records and tables to and from a fixed byte layout, and moves such byte blocks to
 * and from disk. Saving records runs through EncodeRecords and then WriteParamFile; loading runs
 * through ReadParamFile and then DecodeRecords or DecodeTables. The converting half works in
 * memory alone, and the file half knows just a path and a size, so neither depends on the other.
 * The functions share no state.
 */
#include "editor/app/adjust_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/kernel/file.h"

namespace tsedit {

namespace {

// Going through the unsigned type keeps the bit pattern of negative values: -2 is 0xFFFE and is
// stored as FE FF.
void Put16(std::uint8_t* p, std::int16_t v)
{
    auto u = std::uint16_t(v);
    p[0] = std::uint8_t(u), p[1] = std::uint8_t(u >> 8);
}

std::int16_t Get16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] | p[1] << 8)); }

// Copies the bit pattern into an integer and stores it lowest byte first, so the target needs no
// alignment. 1.0 becomes six zero bytes, then F0 and 3F.
void PutDouble(std::uint8_t* p, double v)
{
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(u >> (8 * i));
}

double GetDouble(const std::uint8_t* p)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

bool BoundsValid(const MAPDATA& m) { return m.low >= 0 && m.high <= 255 && m.low <= m.high; }

// Needed beside the scale > 0 test in RecordValid, because an infinite scale would pass that one.
bool AllFinite(const MAPDATA& m)
{
    if (!std::isfinite(m.scale) || !std::isfinite(m.gamma)) return false;
    for (double a : m.slope)
        if (!std::isfinite(a)) return false;
    return true;
}

std::string TemporaryName(const std::string&, int attempt)
{
    if (attempt >= 100) return {};
    char name[24];
    std::snprintf(name, sizeof name, "ADJ$%04d.$$$", attempt);
    return name;
}

} // namespace

// Writes field by field, so padding inside the structure never reaches the file. The slopes start
// at 20, 28 and 36, the x origins at 44, 46 and 48, the y origins at 50, 52 and 54, which ends the
// record at 56.
void EncodeMapData(const MAPDATA& m, std::uint8_t* out)
{
    Put16(out, m.low);
    Put16(out + 2, m.high);
    PutDouble(out + 4, m.scale);
    PutDouble(out + 12, m.gamma);
    for (int i = 0; i < 3; ++i) {
        PutDouble(out + 20 + 8 * i, m.slope[i]);
        Put16(out + 44 + 2 * i, m.xorigin[i]);
        Put16(out + 50 + 2 * i, m.yorigin[i]);
    }
}

// Needs 56 readable bytes and checks nothing; DecodeRecords passes the outcome to RecordValid.
MAPDATA DecodeMapData(const std::uint8_t* in)
{
    MAPDATA m;
    m.low = Get16(in);
    m.high = Get16(in + 2);
    m.scale = GetDouble(in + 4);
    m.gamma = GetDouble(in + 12);
    for (int i = 0; i < 3; ++i) {
        m.slope[i] = GetDouble(in + 20 + 8 * i);
        m.xorigin[i] = Get16(in + 44 + 2 * i);
        m.yorigin[i] = Get16(in + 50 + 2 * i);
    }
    return m;
}

bool RecordValid(const MAPDATA& m) { return BoundsValid(m) && AllFinite(m) && m.scale > 0; }

std::vector<std::uint8_t> EncodeRecords(const MAPDATA (&records)[5])
{
    std::vector<std::uint8_t> bytes(kLevelFileBytes);
    for (int i = 0; i < 5; ++i) EncodeMapData(records[i], bytes.data() + kMapDataBytes * i);
    return bytes;
}

bool DecodeRecords(const std::uint8_t* bytes, std::size_t size, MAPDATA (&records)[5])
{
    if (!bytes || size != kLevelFileBytes) return false;
    // Collected here first, so that a bad fifth record does not leave four replaced ones behind.
    MAPDATA scratch[5];
    for (int i = 0; i < 5; ++i) {
        scratch[i] = DecodeMapData(bytes + kMapDataBytes * i);
        if (!RecordValid(scratch[i])) return false;
    }
    for (int i = 0; i < 5; ++i) records[i] = scratch[i];
    return true;
}

bool DecodeTables(const std::uint8_t* bytes, std::size_t size, std::uint8_t* tables)
{
    if (!bytes || size != kToneFileBytes) return false;
    std::memcpy(tables, bytes, kToneFileBytes);
    return true;
}

bool ReadParamFile(const std::string& path, std::size_t size, std::vector<std::uint8_t>& bytes)
{
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return false;
    // The spare byte exposes a longer file. With a size of 280, a 280-byte file reads 280 and
    // passes, while a 300-byte file fills all 281 and is refused.
    bytes.assign(size + 1, 0);
    LONG got = _hread(f, bytes.data(), LONG(bytes.size()));
    _lclose(f);
    // Must come before the conversion to size_t, which would turn -1 into a huge length.
    if (got < 0) return false;
    bytes.resize(std::size_t(got));
    return bytes.size() == size;
}

bool WriteParamFile(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    // Asked before anything is created, so a refusal leaves no temporary behind.
    if (ts::kernel::CheckReplaceable(path) != 0) return false;
    std::string temp;
    HFILE f = ts::kernel::CreateTemporaryBeside(path, TemporaryName, temp);
    if (f == HFILE_ERROR) return false;
    bool written = _hwrite(f, bytes, LONG(size)) == LONG(size);
    // Closed even after a short write, so the handle is always given back. A failing close counts
    // as a failed write.
    bool closed = _lclose(f) == 0;
    if (!written || !closed) {
        ts::kernel::DiscardTemporary(temp);
        return false;
    }
    // The target is replaced last, once the temporary is complete and closed.
    return ts::kernel::CommitReplacement(temp, path) == 0;
}

} // namespace tsedit
