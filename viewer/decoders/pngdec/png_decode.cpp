// Reads PNG files and delivers them top line first in 24-bit strips. Rows
// come from libpng one at a time into the strip block; an interlaced file,
// whose passes each cover the whole picture, is read whole first. A file
// that breaks off or fails its checks part-way delivers the rows it held and
// black for the rest, as the other decoders do with damaged files.
#include "viewer/decoders/pngdec/png_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/imaging/bounded_reader.h"
#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/common/picture_block.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/common/strip_delivery.h"
#include "viewer/decoders/pngdec/png_reader.h"

namespace {

using ts::pngdec::PngReader;

DecoderFileMarker gPngFile;

std::int16_t DeliverRows(PngReader& png, DECODEPUTPROC put)
{
    const int w = static_cast<int>(png.width()), h = static_cast<int>(png.height());
    const std::int32_t rowBytes = 4 * w, lineBytes = 3 * w;
    const std::int32_t blockBytes = std::max<std::int32_t>(kStripBlockBytes, rowBytes + lineBytes);
    StripBlock block;
    if (!block.allocate(static_cast<DWORD>(blockBytes))) return DEC_NO_MEMORY;
    BYTE* row = block.data();
    BYTE* lines = row + rowBytes;
    const std::int32_t perStrip = (blockBytes - rowBytes) / lineBytes;
    bool intact = true;
    return DeliverStrips(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), perStrip, lines, put,
        [&](std::int32_t, std::int32_t n) {
            for (std::int32_t i = 0; i < n; ++i) {
                BYTE* line = lines + i * lineBytes;
                intact = intact && png.readRow(row);
                if (intact)
                    ts::pngdec::RowToBgr(row, png.channels(), w, png.background(), line);
                else
                    std::memset(line, 0, static_cast<std::size_t>(lineBytes));
            }
        });
}

std::int16_t DeliverInterlaced(PngReader& png, DECODEPUTPROC put)
{
    const int w = static_cast<int>(png.width()), h = static_cast<int>(png.height());
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(w) * png.channels();
    PictureBlock picture(rowBytes * static_cast<std::uint64_t>(h));
    StripBlock block;
    if (picture.data() == nullptr || !block.allocate()) return DEC_NO_MEMORY;
    std::vector<BYTE*> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = picture.data() + rowBytes * y;
    // What a broken file left unread stays zero: black, or clear over the
    // background.
    png.readPicture(rows.data());
    const std::int32_t lineBytes = 3 * w;
    BYTE* lines = block.data();
    return DeliverStrips(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), kStripBlockBytes / lineBytes,
        lines, put, [&](std::int32_t y, std::int32_t n) {
            for (std::int32_t i = 0; i < n; ++i)
                ts::pngdec::RowToBgr(
                    rows[static_cast<std::size_t>(y + i)], png.channels(), w, png.background(), lines + i * lineBytes);
        });
}

std::int16_t ReadPng(HFILE handle, std::int16_t mode, void FAR* arg)
{
    ts::imaging::FileSource source(handle);
    ts::imaging::BoundedReader file(source);
    PngReader png(file);
    if (!png.created()) return DEC_NO_MEMORY;
    bool signatureOk = false;
    if (!png.readHeader(signatureOk)) return signatureOk ? DEC_EARLY_END : DEC_BAD_MARKER;
    if (!SideFits(png.width()) || !SideFits(png.height())) return DEC_UNSUPPORTED;
    if (!LineBytesFit(png.width())) return DEC_LINE_TOO_LONG;
    if (!PlausibleForFile(png.width(), png.height(), static_cast<std::int64_t>(file.size()))) return DEC_NO_MEMORY;
    if (!WantsPixels(mode)) {
        auto* size = static_cast<DECODESIZE*>(arg);
        size->width = static_cast<std::int16_t>(png.width());
        size->height = static_cast<std::int16_t>(png.height());
        return DEC_OK;
    }
    if (!png.startRows()) return DEC_UNSUPPORTED;
    const auto put = reinterpret_cast<DECODEPUTPROC>(arg);
    return png.interlaced() ? DeliverInterlaced(png, put) : DeliverRows(png, put);
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gPngFile, path, mode, arg, ReadPng);
}

int WEP(int) { return 1; }
