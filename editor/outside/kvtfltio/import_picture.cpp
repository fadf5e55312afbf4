// Reading a picture through the viewer suite's decoder for its extension
// into a packed 24-bit DIB the editor adopts.
#include <algorithm>
#include <cstring>

#include "editor/outside/kvtfltio/kvtfltio.h"
#include "platform/gdi/dib_layout.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "viewer/decoders/decode_contract.h"

namespace ts::kvtfltio {

namespace {

// Loads the decoder library chosen for a file's extension and calls it twice: first for the
// picture's size, then for its pixels. Between the calls a DIB of that size is allocated and
// locked, and this structure describes it to the strip callback through a thread-local pointer.
// The callback clips each strip and stores it bottom-up. The DIB is handed out only if the second
// call succeeds; otherwise it is freed and just the result code remains.
struct Target {
    BYTE* pixels = nullptr;
    int width = 0, height = 0;
    std::size_t stride = 0;
};

// The picture the running decode fills; decoders run one at a time.
thread_local Target* tTarget = nullptr;

// Copies a strip into the picture, clipped to it: the strips come from a
// plug-in, the picture's bounds are ours to keep.
std::int16_t PutStrip(
    std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::int16_t lineBytes, BYTE FAR* bits)
{
    Target* t = tTarget;
    if (!t || !bits || width <= 0 || height <= 0 || lineBytes < 3 * width) return 0;
    const int x0 = std::max<int>(x, 0), x1 = std::min<int>(x + width, t->width);
    const int y0 = std::max<int>(y, 0), y1 = std::min<int>(y + height, t->height);
    // A strip wholly to the left or right would give memcpy a negative length turned into a huge
    // one. One above or below needs no test, as the loop then runs no turns.
    if (x1 <= x0) return 0;
    for (int line = y0; line < y1; ++line) {
        // The source skips what was clipped: a strip at x = -2 starts 6 bytes into its line, and
        // one at y = -1 starts at its second line.
        const BYTE* src = bits + std::ptrdiff_t(line - y) * lineBytes + 3 * (x0 - x);
        BYTE* dst = t->pixels + t->stride * std::size_t(t->height - 1 - line) + 3 * std::size_t(x0);
        std::memcpy(dst, src, 3 * std::size_t(x1 - x0));
    }
    return 0;
}

struct InfoHeader {
    std::uint32_t size;
    std::int32_t width, height;
    std::uint16_t planes, bitCount;
    std::uint32_t compression, sizeImage;
    std::int32_t xPels, yPels;
    std::uint32_t used, important;
};
// The structure is copied into the block byte for byte, so padding would shift the fields.
static_assert(sizeof(InfoHeader) == 40);

// On success the block is returned still locked, because t.pixels points into it; the caller
// unlocks it after decoding. On failure nothing stays allocated.
HGLOBAL NewPicture(int width, int height, Target& t)
{
    t.width = width, t.height = height;
    t.stride = std::size_t(dib::RowBytes(std::uint64_t(width), 24));
    const std::uint64_t bytes = dib::kInfoHeaderSize + t.stride * std::uint64_t(height);
    if (bytes > 0x7FFFFFFF) return 0;
    // GHND fills the block with zeros, so parts no strip covers stay black.
    HGLOBAL h = GlobalAlloc(GHND, DWORD(bytes));
    BYTE* b = h ? static_cast<BYTE*>(GlobalLock(h)) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return 0;
    }
    const InfoHeader ih{40, width, height, 1, 24, 0, DWORD(t.stride * std::size_t(height)), 2835, 2835, 0, 0};
    std::memcpy(b, &ih, sizeof ih);
    t.pixels = b + dib::kInfoHeaderSize;
    return h;
}

} // namespace

Imported ImportPicture(const std::string& dosPath, const std::string& iniPath)
{
    Imported out;
    const std::string library = DecoderFor(dosPath, iniPath);
    if (library.empty()) {
        out.code = DEC_UNSUPPORTED;
        return out;
    }
    HINSTANCE decoder = LoadLibrary(library.c_str());
    if (decoder < 32) {
        out.code = DEC_OPEN_FAILED;
        return out;
    }
    auto decode = ts::ProcAs<IMAGEDECODEPROC>(GetProcAddress(decoder, "ImageDecode"));
    DECODESIZE size{};
    out.code = decode ? decode(0, dosPath.c_str(), DECODE_INFO, &size) : DEC_OPEN_FAILED;
    // A size of zero or less is refused before it can reach the allocation.
    if (out.code == DEC_OK && (size.width <= 0 || size.height <= 0)) out.code = DEC_UNSUPPORTED;
    Target target;
    HGLOBAL picture = 0;
    if (out.code == DEC_OK) {
        picture = NewPicture(size.width, size.height, target);
        if (!picture) out.code = DEC_NO_MEMORY;
    }
    if (out.code == DEC_OK) {
        Target* outer = tTarget;
        tTarget = &target;
        out.code = decode(0, dosPath.c_str(), DECODE_PIXELS, reinterpret_cast<void FAR*>(&PutStrip));
        // The target is a local variable, so the pointer is put back before it goes out of scope.
        tTarget = outer;
        GlobalUnlock(picture);
        if (out.code == DEC_OK)
            out.dib = picture;
        else
            GlobalFree(picture);
    }
    // The library is unloaded after its last call, on failure as well as success.
    FreeLibrary(decoder);
    return out;
}

std::string ResultText(std::int16_t code, bool japanese)
{
    if (code == DEC_OK || code == DEC_CANCELLED) return "";
    const char* message = DecodeResultMessage(code);
    // A code without a message of its own borrows the one for unsupported files, and the fixed
    // text below stands in if that is absent too.
    if (!message) message = DecodeResultMessage(DEC_UNSUPPORTED);
    if (!message)
        return japanese
            ? "\x83\x54\x83\x7c\x81\x5b\x83\x67\x82\xb5\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x8c\x60\x8e\xae\x82\xc5\x82\xb7"
            : "Unsupported file format";
    const std::string m = message;
    // Byte 1 parts the languages, Japanese before it and English after; a message without it is
    // shown whole in either language.
    const std::size_t cut = m.find('\x01');
    if (cut == std::string::npos) return m;
    return japanese ? m.substr(0, cut) : m.substr(cut + 1);
}

} // namespace ts::kvtfltio
