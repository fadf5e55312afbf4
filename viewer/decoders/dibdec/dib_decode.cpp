// Reads a DIB file and delivers it top line first in 24-bit strips, all
// buffers sharing one 65,500-byte block.
#include "viewer/decoders/dibdec/dib_decode.h"

#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/common/strip_delivery.h"
#include "viewer/decoders/dibdec/dib_header.h"
#include "viewer/decoders/dibdec/dib_lines.h"

namespace {

DecoderFileMarker gDibFile;

std::int16_t DeliverDib(ts::imaging::BoundedReader& file, const DibHeader& header, DECODEPUTPROC put)
{
    StripBlock block;
    if (!block.allocate())
        return DEC_NO_MEMORY;
    const DibLineProc convert = ChooseDibLine(header.bitCount, header.r565);
    const std::int32_t stride = static_cast<std::int32_t>(header.stride);
    const std::int32_t lineBytes = 3 * header.width;
    BYTE* raw = block.data();
    // Raw rows take the front of the block and converted lines the rest. CheckRows chose
    // linesPerStrip so that both parts fit: at width 100 and 24 bits, 65500 / (300 + 300) gives
    // 109 lines, 32700 bytes for each part.
    BYTE* lines = raw + header.linesPerStrip * stride;
    return DeliverStrips(header.width, header.height, header.linesPerStrip, lines, put,
                         [&](std::int32_t y, std::int32_t n) {
                             // Bottom-up files store picture line y + n - 1 first.
                             std::int32_t firstRow = header.topDown ? y : header.height - y - n;
                             // One read fetches the whole strip, since its rows are adjacent in
                             // the file. For a bottom-up picture 10 lines high, y = 0 and n = 4
                             // give firstRow 6, so file rows 6 to 9 are read.
                             file.readAt(header.bitsOffset + std::uint64_t(firstRow) * stride, raw,
                                         static_cast<std::size_t>(n) * stride);
                             const BYTE* src = raw;
                             // In a bottom-up strip the first row read is the lowest picture line,
                             // so writing starts at the last line and steps backwards; the host
                             // still gets the top line first.
                             BYTE* dst = header.topDown ? lines : lines + (n - 1) * lineBytes;
                             const std::int32_t step = header.topDown ? lineBytes : -lineBytes;
                             for (std::int32_t i = 0; i < n; ++i, src += stride, dst += step)
                                 convert(src, dst, header.width, header.palette);
                         });
}

std::int16_t ReadDib(HFILE handle, std::int16_t mode, void FAR* arg)
{
    ts::imaging::FileSource source(handle);
    ts::imaging::BoundedReader file(source);
    DibHeader header;
    if (std::int16_t r = ReadDibHeader(file, header))
        return r;
    // The mode decides what arg points to, so it must be tested before either cast. Info modes
    // return here without allocating the strip block.
    if (!WantsPixels(mode)) {
        auto* size = static_cast<DECODESIZE*>(arg);
        size->width = header.width;
        size->height = header.height;
        return DEC_OK;
    }
    return DeliverDib(file, header, reinterpret_cast<DECODEPUTPROC>(arg));
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gDibFile, path, mode, arg, ReadDib);
}

int WEP(int) { return 1; }
