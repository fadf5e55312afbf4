// dibenc: the DIB encoder library.
#include <cstring>

#include "platform/kernel/memory.h"
#include "platform/kernel/module.h"
#include "viewer/encoders/common/encode_result.h"
#include "viewer/encoders/common/encoder_file.h"
#include "viewer/encoders/common/work_block.h"
#include "viewer/encoders/dibenc/dib_encoder.h"
#include "viewer/encoders/dibenc/dibenc_entries.h"

namespace {

using ts::dibenc::DibLayout;
using ts::dibenc::DibTarget;

// Shared body of the file procedures below. The cheap checks and the layout come first, so a
// refused call returns before the output file is created.
std::int16_t EncodeFile(int depth, LPCSTR path, ENCODEGETPROC get, int width, int height)
{
    DibLayout layout;
    if (get == nullptr || !ts::dibenc::MakeLayout(depth, width, height, DibTarget::File, layout))
        return ts::enc::kEncodeRefused;
    ts::enc::EncoderFile file;
    // From here on the file is open, so later exits go through Close, which takes the outcome so
    // far and supplies the value returned.
    if (const std::int16_t r = file.Create(path); r != DEC_OK)
        return r;
    ts::enc::WorkBlock work(ts::dibenc::WorkBytes(layout));
    if (work.bytes() == nullptr)
        return file.Close(DEC_NO_MEMORY);  // the file stays empty
    // The argument is evaluated first: EncodeDib writes the whole picture through the sink, and
    // only then does Close run with its result.
    return file.Close(ts::dibenc::EncodeDib(file.Sink(), get, layout, DibTarget::File, work.bytes()));
}

// Fills a locked block front to back; never past its end.
struct BlockWriter {
    // Both pointers lie in the same locked block and next stays at or below end, so end - next is
    // the room left.
    BYTE* next;
    BYTE* end;
};

// The order here is the order in which the manager numbers these formats. Byte \x01 sits between
// the Japanese and the English name. The literals are split after some hex escapes because a
// following letter from A to F would be read as another hex digit: "\x01" "DIB" joined up would
// start with the single byte 0x1D.
const ENCODEFORMAT kFormats[] = {
    {"BMP", "DIB\x83\x82\x83m\x83N\x83\x8D\x8C`\x8E\xAE\x01" "DIB monochrome", &BITMAPENCODE1},  // DIBモノクロ形式
    {"BMP", "DIB16\x90" "F\x8C`\x8E\xAE\x01" "DIB 4 bits color", &BITMAPENCODE4},  // DIB16色形式
    {"BMP", "DIB256\x90" "F\x8C`\x8E\xAE\x01" "DIB 8 bits color", &BITMAPENCODE8},  // DIB256色形式
    {"BMP", "DIB32K\x90" "F(555)\x8C`\x8E\xAE\x01" "DIB 15 bits color(555)", &BITMAPENCODE15},  // DIB32K色(555)形式
    {"BMP", "DIB64K\x90" "F(565)\x8C`\x8E\xAE\x01" "DIB 16 bits color(565)", &BITMAPENCODE16},  // DIB64K色(565)形式
    {"BMP", "DIB\x83t\x83\x8B\x83J\x83\x89\x81[\x8C`\x8E\xAE\x01" "DIB 24 bits color", &BITMAPENCODEF},  // DIBフルカラー形式
    {"BMP", "DIB\x82R\x82Q\x83r\x83" "b\x83g\x8C`\x8E\xAE\x01" "DIB 32 bits color", &BITMAPENCODE32},  // DIB３２ビット形式
};
// The count is written by hand and must equal the number of entries in kFormats, since readers of
// the table loop up to it.
const ENCODETABLE kTable = {7, kFormats};

int WEP(int) { return 1; }

} // namespace

// The window handle goes unused because no dialog is shown here; the same holds for the other
// depths.
std::int16_t BITMAPENCODE1(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(1, path, get, width, height);
}
std::int16_t BITMAPENCODE4(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(4, path, get, width, height);
}
std::int16_t BITMAPENCODE8(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(8, path, get, width, height);
}
std::int16_t BITMAPENCODE15(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    // Depth 15 selects the 555 layout and 16 the 565 one, so the two must stay distinct although
    // both store a pixel in two bytes.
    return EncodeFile(15, path, get, width, height);
}
std::int16_t BITMAPENCODE16(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(16, path, get, width, height);
}
std::int16_t BITMAPENCODEF(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(24, path, get, width, height);
}
std::int16_t BITMAPENCODE32(HWND, LPCSTR path, ENCODEGETPROC get, std::int16_t width, std::int16_t height)
{
    return EncodeFile(32, path, get, width, height);
}

// Builds the same kind of picture in a global memory block instead of a file. On success the
// caller receives the block unlocked and has to free it; every failure gives 0, with no reason
// passed on.
HGLOBAL ENCODEBITMAPM(std::int16_t depth, std::int16_t width, std::int16_t height, ENCODEGETPROC get)
{
    DibLayout layout;
    if (get == nullptr || !ts::dibenc::MakeLayout(depth, width, height, DibTarget::Memory, layout))
        return 0;
    // Taken before the global block, so that running out of memory here leaves nothing to free by
    // hand.
    ts::enc::WorkBlock work(ts::dibenc::WorkBytes(layout));
    if (work.bytes() == nullptr)
        return 0;
    // The size, the layout and the EncodeDib call must all use DibTarget::Memory, or the block
    // would not match what is written into it.
    const std::uint64_t size = layout.TotalBytes(DibTarget::Memory);
    // GHND asks for a movable, zero-filled block, so the handle is no pointer and has to be locked
    // before writing.
    const HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size));
    if (block == 0)
        return 0;
    auto* base = static_cast<BYTE*>(GlobalLock(block));
    if (base == nullptr) {
        GlobalFree(block);
        return 0;
    }
    BlockWriter writer{base, base + size};
    // The lambda captures nothing, so it can serve as a plain function pointer; the writer reaches
    // it through the context argument and must outlive the EncodeDib call.
    const ts::enc::ByteSink sink{[](void* context, const BYTE* bytes, std::size_t count) -> std::int16_t {
                                     auto& w = *static_cast<BlockWriter*>(context);
                                     // Compares with the room left rather than moving next first,
                                     // so no pointer past the end is formed. With 10 bytes left, a
                                     // piece of 12 is refused whole and nothing is copied.
                                     if (count > static_cast<std::size_t>(w.end - w.next))
                                         return DEC_NO_MEMORY;
                                     std::memcpy(w.next, bytes, count);
                                     w.next += count;
                                     return DEC_OK;
                                 },
                                 &writer};
    const std::int16_t r = ts::dibenc::EncodeDib(sink, get, layout, DibTarget::Memory, work.bytes());
    // Unlocked on both paths, before the block is either freed or handed over; base and writer
    // must not be used after this.
    GlobalUnlock(block);
    if (r != DEC_OK) {
        GlobalFree(block);
        return 0;
    }
    return block;
}

// The table is static data of this library, so the pointer is good only while the library stays
// loaded.
const ENCODETABLE FAR* IMAGEENCODETBL() { return &kTable; }

namespace {
// The casts drop the signatures, so whoever looks up an entry must cast it back to its exact type,
// ENCODEPROC for the BITMAPENCODE procedures.
const ts::ModuleExport kExports[] = {
    {"IMAGEENCODETBL", 1, reinterpret_cast<void*>(&IMAGEENCODETBL)},
    {"BITMAPENCODE1", 2, reinterpret_cast<void*>(&BITMAPENCODE1)},
    {"BITMAPENCODE4", 3, reinterpret_cast<void*>(&BITMAPENCODE4)},
    {"BITMAPENCODE8", 4, reinterpret_cast<void*>(&BITMAPENCODE8)},
    {"BITMAPENCODE15", 5, reinterpret_cast<void*>(&BITMAPENCODE15)},
    {"BITMAPENCODE16", 6, reinterpret_cast<void*>(&BITMAPENCODE16)},
    {"BITMAPENCODEF", 7, reinterpret_cast<void*>(&BITMAPENCODEF)},
    {"BITMAPENCODE32", 8, reinterpret_cast<void*>(&BITMAPENCODE32)},
    {"ENCODEBITMAPM", 9, reinterpret_cast<void*>(&ENCODEBITMAPM)},
    {"WEP", 10, reinterpret_cast<void*>(&WEP)},
};
} // namespace

TS_LIBRARY("DIBENC", kExports, nullptr, WEP)
