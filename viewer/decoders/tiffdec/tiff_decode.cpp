// Reads the first image of an uncompressed TIFF file and delivers it in
// 24-bit strips: converted lines at the start of one 65,500-byte block, the
// raw rows behind them.
#include "viewer/decoders/tiffdec/tiff_decode.h"

#include <algorithm>

#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/common/strip_delivery.h"
#include "viewer/decoders/tiffdec/tiff_directory.h"
#include "viewer/decoders/tiffdec/tiff_lines.h"

namespace {

DecoderFileMarker gTiffFile;

// Reads picture rows y .. y + n - 1, following the strip offsets.
void ReadRows(ts::imaging::BoundedReader& file, const TiffImage& image, std::int32_t y, std::int32_t n, BYTE* raw)
{
    const std::uint64_t rowBytes = image.rowBytes;
    // With a single offset the rows are taken as one run, so rowsPerStrip plays no part here,
    // whatever the directory said.
    if (image.stripOffsets.count == 1) {
        std::uint64_t start = TiffValue(file, image.bigEndian, image.stripOffsets, 0);
        file.readAt(start + y * rowBytes, raw, static_cast<std::size_t>(n * rowBytes));
        return;
    }
    // Each pass reads the rows that lie in one stored strip, as the next strip may be anywhere in
    // the file. With 8 rows per strip, y = 6 and n = 12, it takes 2 rows from strip 0, 8 from
    // strip 1 and 2 from strip 2.
    for (std::int32_t row = y; row < y + n;) {
        const DWORD strip = static_cast<DWORD>(row / image.rowsPerStrip);
        const std::uint32_t inStrip = static_cast<std::uint32_t>(row % image.rowsPerStrip);
        const std::int32_t take = static_cast<std::int32_t>(
            std::min<std::uint64_t>(image.rowsPerStrip - inStrip, static_cast<std::uint64_t>(y + n - row)));
        std::uint64_t start = TiffValue(file, image.bigEndian, image.stripOffsets, strip);
        file.readAt(start + inStrip * rowBytes, raw + (row - y) * rowBytes, static_cast<std::size_t>(take * rowBytes));
        row += take;
    }
}

std::int16_t DeliverTiff(ts::imaging::BoundedReader& file, const TiffImage& image, DECODEPUTPROC put)
{
    StripBlock block;
    if (!block.allocate())
        return DEC_NO_MEMORY;
    const TiffLineProc convert = ChooseTiffLine(image.bits);
    const std::int32_t lineBytes = 3 * image.width;
    BYTE* lines = block.data();
    // linesPerStrip was chosen so that both areas fit the block. At 24 bits and a width of 1000 it
    // is 10: 30,000 bytes of converted lines, then 30,000 of raw rows.
    BYTE* raw = lines + image.linesPerStrip * lineBytes;
    return DeliverStrips(image.width, image.height, image.linesPerStrip, lines, put,
                         [&](std::int32_t y, std::int32_t n) {
                             // Must not be asked for more than linesPerStrip rows, or the
                             // converted lines would run into the raw ones.
                             ReadRows(file, image, y, n, raw);
                             const BYTE* src = raw;
                             BYTE* dst = lines;
                             for (std::int32_t i = 0; i < n; ++i, src += image.rowBytes, dst += lineBytes)
                                 convert(src, dst, image.width, image.colours);
                         });
}

std::int16_t ReadTiff(HFILE handle, std::int16_t mode, void FAR* arg)
{
    ts::imaging::FileSource source(handle);
    ts::imaging::BoundedReader file(source);
    TiffImage image;
    // The directory is checked in full in both modes, so asking for the size refuses the same
    // files as decoding does.
    if (std::int16_t r = ReadTiffDirectory(file, image))
        return r;
    // The mode decides what `arg` is: a DECODESIZE to fill in, or the procedure that takes the
    // strips.
    if (!WantsPixels(mode)) {
        auto* size = static_cast<DECODESIZE*>(arg);
        size->width = image.width;
        size->height = image.height;
        return DEC_OK;
    }
    return DeliverTiff(file, image, reinterpret_cast<DECODEPUTPROC>(arg));
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gTiffFile, path, mode, arg, ReadTiff);
}

// The Windows exit procedure of a library; nothing is released here, and 1 reports success.
int WEP(int) { return 1; }
