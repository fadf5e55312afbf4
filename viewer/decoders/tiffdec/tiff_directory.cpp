/*
 * Turns the first directory of a TIFF file into a TiffImage the decoder can work from.
 * ReadTiffDirectory finds the byte order and the directory, then ReadEntry takes the entries one
 * by one, putting plain values into DirectoryFields and keeping only the place of longer lists.
 * CheckImage judges the fields together once the last entry is in, and derives the row and strip
 * sizes. Values are fetched through TiffValue, which moves the file position, so code that reads
 * on in sequence has to seek back afterwards.
 */
#include "viewer/decoders/tiffdec/tiff_directory.h"

#include <algorithm>

#include "platform/gdi/dib_layout.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/decode_contract.h"

namespace {

enum : WORD {
    kTagSubfileType = 255,
    kTagWidth = 256,
    kTagLength = 257,
    kTagBitsPerSample = 258,
    kTagCompression = 259,
    kTagFillOrder = 266,
    kTagStripOffsets = 273,
    kTagOrientation = 274,
    kTagSamplesPerPixel = 277,
    kTagRowsPerStrip = 278,
    kTagPlanarConfig = 284,
    kTagColourMap = 320,
};

// Bytes per value, indexed by entry type. A rational is two 4-byte numbers, hence 8.
constexpr std::uint64_t kTypeBytes[] = {0, 1, 1, 2, 4, 8};

// Gives 0 for a type that is not read, which ReadEntry turns into a refusal.
std::uint64_t ValueBytes(WORD type) { return type >= 1 && type <= 5 ? kTypeBytes[type] : 0; }

// What the directory says, before it is checked as a whole.
struct DirectoryFields {
    DWORD width = 0;
    DWORD height = 0;
    // Stays 0 when the file has no such tag, and CheckImage then refuses the depth.
    int bits = 0;
    DWORD samples = 1;
    DWORD planar = 1;
    // The largest value puts the whole picture in one strip: for a height of 100 CheckStrips then
    // computes exactly 1.
    DWORD rowsPerStrip = 0xFFFFFFFF;
    bool haveStrips = false;
    bool haveColourMap = false;
    TiffEntry colourMap;
};

// For tags where the decoder handles a single setting; another value refuses the file.
std::int16_t MustBeOne(DWORD value) { return value == 1 ? DEC_OK : DEC_BAD_TAG; }

// One value is taken as it stands and judged later by CheckImage. Three values must each be 8 and
// become 24 bits per pixel; other counts are refused.
std::int16_t ReadBitsPerSample(
    ts::imaging::BoundedReader& file, bool big, const TiffEntry& entry, DirectoryFields& fields)
{
    if (entry.count == 1) {
        fields.bits = static_cast<int>(TiffValue(file, big, entry, 0));
        return DEC_OK;
    }
    if (entry.count != 3)
        return DEC_BAD_TAG;
    for (DWORD i = 0; i < 3; ++i)
        if (TiffValue(file, big, entry, i) != 8)
            return DEC_BAD_TAG;
    fields.bits = 24;
    return DEC_OK;
}

std::int16_t ReadEntry(ts::imaging::BoundedReader& file, TiffImage& image, DirectoryFields& fields)
{
    const bool big = image.bigEndian;
    const WORD tag = file.u16(big);
    TiffEntry entry;
    entry.type = file.u16(big);
    entry.count = file.u32(big);
    // Kept because fetching a value may move the position far away; the next entry is found from
    // here.
    const std::uint64_t field = file.position();
    // Used as an offset when the values do not fit in the field. One short takes 2 bytes and sits
    // in the field; three shorts take 6, so the field says where they are.
    const DWORD fieldValue = file.u32(big);
    // Tested before the tag is looked at, so an unread type refuses the file even on a tag that
    // would be skipped.
    if (ValueBytes(entry.type) == 0)
        return DEC_UNSUPPORTED;
    // Values of up to four bytes sit in the entry itself.
    entry.valuesAt = ValueBytes(entry.type) * entry.count <= 4 ? field : fieldValue;
    const auto first = [&] { return TiffValue(file, big, entry, 0); };
    std::int16_t r = DEC_OK;
    switch (tag) {
    case kTagSubfileType: r = MustBeOne(first()); break;
    case kTagWidth: fields.width = first(); break;
    case kTagLength: fields.height = first(); break;
    case kTagBitsPerSample: r = ReadBitsPerSample(file, big, entry, fields); break;
    case kTagCompression: r = MustBeOne(first()); break;
    case kTagFillOrder: r = MustBeOne(first()); break;
    // Only the place of the list is kept; ReadRows looks up offsets as it needs them. An empty
    // list counts as no strips.
    case kTagStripOffsets:
        image.stripOffsets = entry;
        fields.haveStrips = entry.count > 0;
        break;
    case kTagOrientation: r = MustBeOne(first()); break;
    case kTagSamplesPerPixel:
        fields.samples = first();
        r = fields.samples == 1 || fields.samples == 3 ? DEC_OK : DEC_BAD_TAG;
        break;
    case kTagRowsPerStrip: fields.rowsPerStrip = first(); break;
    case kTagPlanarConfig: fields.planar = first(); break;
    // Reading the colours waits for CheckImage, when the bit depth is known whatever the order of
    // the entries.
    case kTagColourMap:
        fields.colourMap = entry;
        fields.haveColourMap = true;
        break;
    default: break;  // photometric, strip byte counts, resolutions, ... are not read
    }
    file.seek(field + 4);
    return r;
}

// TIFF rows are not padded.
std::uint32_t RowBytes(int bits, std::uint32_t width)
{
    return static_cast<std::uint32_t>(ts::dib::PixelBytesOfRow(width, bits));
}

// Divides the block by the bytes one line needs, stored and converted together: 1 + 3 per pixel at
// 8 bits, 2 + 3 at 16, 3 + 3 at 24. A width of 1000 at 8 bits gives 16 lines. The width must not
// be 0, and a result of 0 means that not even one line fits.
std::int32_t LinesPerStrip(int bits, std::int32_t width)
{
    switch (bits) {
    case 1: return kStripBlockBytes / ((width + 7) / 8 + 3 * width);
    case 8: return kStripBlockBytes / width / 4;
    case 16: return kStripBlockBytes / width / 5;
    default: return kStripBlockBytes / width / 6;
    }
}

// The colour map holds 256 red, 256 green and 256 blue values of 0..65535;
// the high byte is the intensity.
void ReadColourMap(ts::imaging::BoundedReader& file, TiffImage& image, const TiffEntry& map)
{
    // The map lists a whole channel at a time, red first, while `colours` holds blue first. For
    // colour 5, red is value 5 and goes to [5][2]; blue is value 517 and goes to [5][0].
    for (int channel = 0; channel < 3; ++channel)
        for (DWORD i = 0; i < 256; ++i)
            image.colours[i][2 - channel] =
                static_cast<BYTE>(TiffValue(file, image.bigEndian, map, channel * 256 + i) >> 8);
}

// Several strips need an offset each. Rows the file does not hold (a
// truncated file) are not checked here: the size comes from the directory,
// and the decode delivers them black.
std::int16_t CheckStrips(const TiffImage& image)
{
    if (image.stripOffsets.count == 1) return DEC_OK;
    const std::uint64_t rows = static_cast<std::uint64_t>(image.height);
    // Rounded up, so a partly filled last strip counts: 100 rows at 8 per strip need 13 offsets.
    const std::uint64_t strips = (rows + image.rowsPerStrip - 1) / image.rowsPerStrip;
    return image.stripOffsets.count < strips ? DEC_BAD_TAG : DEC_OK;
}

std::int16_t CheckImage(ts::imaging::BoundedReader& file, TiffImage& image, const DirectoryFields& fields)
{
    // These come first because later steps depend on them: the width and rowsPerStrip are
    // divisors, and the sides are narrowed to 16 bits below.
    if (!SideFits(fields.width) || !SideFits(fields.height) || !fields.haveStrips || fields.rowsPerStrip == 0)
        return DEC_BAD_TAG;
    if (fields.planar != 1 && fields.samples > 1)  // colour planes stored apart
        return DEC_BAD_TAG;
    image.width = static_cast<std::int16_t>(fields.width);
    image.height = static_cast<std::int16_t>(fields.height);
    image.bits = fields.bits;
    image.rowsPerStrip = fields.rowsPerStrip;
    if (image.bits != 1 && image.bits != 8 && image.bits != 16 && image.bits != 24)
        return DEC_UNSUPPORTED;
    // An 8-bit pixel is an index here, so a file without a full map of 768 values is refused.
    if (image.bits == 8) {
        if (!fields.haveColourMap || fields.colourMap.count < 3 * 256)
            return DEC_UNSUPPORTED;
        ReadColourMap(file, image, fields.colourMap);
    }
    image.rowBytes = RowBytes(image.bits, static_cast<std::uint32_t>(image.width));
    image.linesPerStrip = LinesPerStrip(image.bits, image.width);
    if (image.linesPerStrip == 0 || !LineBytesFit(image.width))
        return DEC_LINE_TOO_LONG;
    return CheckStrips(image);
}

} // namespace

// Leaves the file position behind the value. The index is not compared with entry.count, so
// callers must keep it in range.
DWORD TiffValue(ts::imaging::BoundedReader& file, bool bigEndian, const TiffEntry& entry, DWORD index)
{
    const std::uint64_t size = ValueBytes(entry.type);
    file.seek(entry.valuesAt + size * index);
    switch (size) {
    case 1: return file.u8();
    case 2: return file.u16(bigEndian);
    default: return file.u32(bigEndian);
    }
}

std::int16_t ReadTiffDirectory(ts::imaging::BoundedReader& file, TiffImage& image)
{
    file.seek(0);
    // Both marks consist of two equal bytes, so this read gives the same number in either byte
    // order.
    const WORD order = file.u16();
    if (order != 0x4949 && order != 0x4D4D)  // "II" or "MM"
        return DEC_BAD_MARKER;
    image.bigEndian = order == 0x4D4D;
    file.skip(2);  // version, not checked
    file.seek(file.u32(image.bigEndian));
    const WORD entries = file.u16(image.bigEndian);
    DirectoryFields fields;
    for (WORD i = 0; i < entries; ++i) {
        if (std::int16_t r = ReadEntry(file, image, fields))
            return r;
    }
    return CheckImage(file, image, fields);
}
