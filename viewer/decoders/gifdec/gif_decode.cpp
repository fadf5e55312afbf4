// Reads GIF files through giflib and delivers the first frame on the file's
// logical screen, top line first in 24-bit strips: the screen around the
// frame and its transparent pixels are white. The frame's colour indices are
// held whole (interlaced frames arrive in four passes); lines a cut-short
// file did not hold are black.
#include "viewer/decoders/gifdec/gif_decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "common/imaging/bounded_reader.h"
#include "viewer/decoders/common/decode_entry.h"
#include "viewer/decoders/common/picture_block.h"
#include "viewer/decoders/common/picture_limits.h"
#include "viewer/decoders/common/strip_block.h"
#include "viewer/decoders/common/strip_delivery.h"

namespace {

DecoderFileMarker gGifFile;

int ReadInput(GifFileType* gif, GifByteType* out, int n)
{
    auto* file = static_cast<ts::imaging::BoundedReader*>(gif->UserData);
    const std::size_t want = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t have = static_cast<std::size_t>(std::min<std::uint64_t>(want, file->remaining()));
    if (!file->read(out, have)) return 0;
    return static_cast<int>(have);
}

class GifFile {
public:
    explicit GifFile(ts::imaging::BoundedReader& file) { gif_ = DGifOpen(&file, ReadInput, &error_); }
    ~GifFile()
    {
        int ignored = 0;
        if (gif_ != nullptr) DGifCloseFile(gif_, &ignored);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
    GifFileType* get() const { return gif_; }
    int openError() const { return error_; }

private:
    GifFileType* gif_ = nullptr;
    int error_ = 0;
};

// The first frame: where it lies on the screen, its colours, and which of
// its lines were read.
struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    const ColorMapObject* colours = nullptr;
    BYTE* indices = nullptr; // width x height
    BYTE* lineRead = nullptr; // height flags
};

// Skips to the first image, remembering the transparency of the graphic
// control block before it.
bool FindFirstImage(GifFileType* gif, Frame& frame)
{
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type != EXTENSION_RECORD_TYPE) continue;
        int code = 0;
        GifByteType* data = nullptr;
        if (DGifGetExtension(gif, &code, &data) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr) {
            GraphicsControlBlock gcb;
            if (DGifExtensionToGCB(data[0], data + 1, &gcb) == GIF_OK) frame.transparent = gcb.TransparentColor;
        }
        while (data != nullptr)
            if (DGifGetExtensionNext(gif, &data) == GIF_ERROR) return false;
    }
}

// The frame's lines in file order (interlaced: rows 0, 8, ..., then 4, 12,
// ..., then 2, 6, ..., then 1, 3, ...), until the file ends.
void ReadLines(GifFileType* gif, Frame& frame)
{
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const bool interlaced = gif->Image.Interlace;
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
        for (int y = interlaced ? kStart[pass] : 0; y < frame.height; y += interlaced ? kStep[pass] : 1) {
            if (DGifGetLine(gif, frame.indices + static_cast<std::size_t>(y) * frame.width, frame.width) == GIF_ERROR)
                return;
            frame.lineRead[y] = 1;
        }
}

void ScreenLine(const Frame& frame, int y, int width, BYTE* out)
{
    std::memset(out, 255, static_cast<std::size_t>(3) * width);
    const int fy = y - frame.top;
    if (fy < 0 || fy >= frame.height) return;
    if (!frame.lineRead[fy]) {
        std::memset(out + 3 * frame.left, 0, static_cast<std::size_t>(3) * frame.width);
        return;
    }
    const BYTE* in = frame.indices + static_cast<std::size_t>(fy) * frame.width;
    const GifColorType* map = frame.colours->Colors;
    const int count = frame.colours->ColorCount;
    BYTE* p = out + 3 * frame.left;
    for (int x = 0; x < frame.width; ++x, p += 3) {
        const int i = in[x];
        if (i == frame.transparent) continue;
        if (i >= count) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        p[0] = map[i].Blue;
        p[1] = map[i].Green;
        p[2] = map[i].Red;
    }
}

std::int16_t ReadGif(HFILE handle, std::int16_t mode, void FAR* arg)
{
    ts::imaging::FileSource source(handle);
    ts::imaging::BoundedReader file(source);
    char signature[6] = {};
    file.readAt(0, signature, sizeof signature);
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0) return DEC_BAD_MARKER;
    GifFile gif(file);
    GifFileType* g = gif.get();
    if (g == nullptr) return gif.openError() == D_GIF_ERR_NOT_GIF_FILE ? DEC_BAD_MARKER : DEC_EARLY_END;
    Frame frame;
    if (!FindFirstImage(g, frame)) return DEC_EARLY_END;
    const GifImageDesc& d = g->Image;
    // A screen smaller than its first frame (or none at all) is the frame.
    const int w = std::max<int>(g->SWidth, d.Left + d.Width), h = std::max<int>(g->SHeight, d.Top + d.Height);
    if (!SideFits(w) || !SideFits(h) || d.Width < 1 || d.Height < 1) return DEC_UNSUPPORTED;
    if (!LineBytesFit(w)) return DEC_LINE_TOO_LONG;
    if (!PlausibleForFile(w, h, static_cast<std::int64_t>(file.size()))) return DEC_NO_MEMORY;
    if (!WantsPixels(mode)) {
        auto* out = static_cast<DECODESIZE*>(arg);
        out->width = static_cast<std::int16_t>(w);
        out->height = static_cast<std::int16_t>(h);
        return DEC_OK;
    }
    frame.left = d.Left;
    frame.top = d.Top;
    frame.width = d.Width;
    frame.height = d.Height;
    frame.colours = d.ColorMap != nullptr ? d.ColorMap : g->SColorMap;
    if (frame.colours == nullptr) return DEC_UNSUPPORTED;
    PictureBlock indices(static_cast<std::uint64_t>(frame.width) * frame.height + frame.height);
    StripBlock block;
    if (indices.data() == nullptr || !block.allocate()) return DEC_NO_MEMORY;
    frame.indices = indices.data();
    frame.lineRead = indices.data() + static_cast<std::size_t>(frame.width) * frame.height;
    ReadLines(g, frame);
    const std::int32_t lineBytes = 3 * w;
    BYTE* lines = block.data();
    return DeliverStrips(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), kStripBlockBytes / lineBytes,
        lines, reinterpret_cast<DECODEPUTPROC>(arg), [&](std::int32_t y, std::int32_t n) {
            for (std::int32_t i = 0; i < n; ++i) ScreenLine(frame, y + i, w, lines + i * lineBytes);
        });
}

} // namespace

std::int16_t IMAGEDECODE(HWND, LPCSTR path, std::int16_t mode, void FAR* arg)
{
    return RunDecodeEntry(gGifFile, path, mode, arg, ReadGif);
}

int WEP(int) { return 1; }
