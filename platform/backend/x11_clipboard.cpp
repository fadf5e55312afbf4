/*
 * Moves pictures between packed DIBs in memory and other X clients, with every format passing
 * through plain top-down R, G, B rows. An outgoing DIB is encoded once as PNG and BMP, and those
 * buffers are then served to requestors from the event handler. An incoming picture takes the
 * opposite path: the owner's target list is asked for first, then the bytes, which are decoded and
 * rebuilt as a 24-bit DIB. All X state sits in one static connection that has to be started before
 * it does anything, and requests are answered only while events are pumped or while a fetch is
 * waiting.
 */
#include "platform/backend/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <png.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>

namespace ts::backend::x11clip {

namespace {

constexpr int kMaxSide = 32767;
// Caps the sum of the pieces Convert gathers by INCR, at 1 GiB.
constexpr std::size_t kMaxTransfer = std::size_t(1) << 30;
// Applies to each wait separately, so an INCR transfer may last longer than this in total as long
// as its pieces keep coming.
constexpr int kWaitMs = 1000;

// The top byte is widened to unsigned first: shifted as an int, a value of 128 or more would run
// into the sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// --- the X side ---

struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    const std::vector<std::uint8_t>* data;
    std::size_t offset;
};

// A null `d` means not started, and the public calls return early on it. `owning` tells whether
// Serve may hand out the two encoded buffers.
struct Connection {
    Display* d = nullptr;
    Window w = 0;
    Window sdl = 0;
    Atom clipboard = 0, targets = 0, png = 0, bmp = 0, incr = 0, property = 0, timestamp = 0;
    std::vector<std::uint8_t> pngData, bmpData;
    bool owning = false;
    std::vector<Transfer> transfers;
    std::size_t chunk = 1 << 18;
};

Connection& X()
{
    static Connection c;
    return c;
}

// Ends a request: a property of None tells the requestor it was refused, any other names where the
// data was put. The data must therefore be written before this is sent. With an event mask of 0
// the event goes to the client that created the requestor window.
void Answer(const XSelectionRequestEvent& r, Atom property)
{
    XEvent e{};
    e.xselection.type = SelectionNotify;
    e.xselection.requestor = r.requestor;
    e.xselection.selection = r.selection;
    e.xselection.target = r.target;
    e.xselection.property = property;
    e.xselection.time = r.time;
    XSendEvent(X().d, r.requestor, False, 0, &e);
}

void Serve(const XSelectionRequestEvent& r)
{
    Connection& c = X();
    // Older clients may send None as the property; the convention is then to use the target atom
    // as the property name.
    const Atom property = r.property ? r.property : r.target;
    if (!c.owning || r.selection != c.clipboard) {
        Answer(r, None);
        return;
    }
    if (r.target == c.targets) {
        // Format-32 property data is passed to Xlib as an array of long, even where long has 64
        // bits.
        long list[] = {long(c.targets), long(c.png), long(c.bmp)};
        XChangeProperty(
            c.d, r.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list), 3);
        Answer(r, property);
        return;
    }
    const std::vector<std::uint8_t>* data = r.target == c.png ? &c.pngData : r.target == c.bmp ? &c.bmpData : nullptr;
    // An empty buffer means the encoding failed, so the request is refused rather than answered
    // with an empty picture.
    if (!data || data->empty()) {
        Answer(r, None);
        return;
    }
    if (data->size() <= c.chunk) {
        XChangeProperty(c.d, r.requestor, property, r.target, 8, PropModeReplace, data->data(), int(data->size()));
    } else {
        // Large pictures go in pieces: each one once the reader deleted the last.
        XSelectInput(c.d, r.requestor, PropertyChangeMask);
        // The INCR marker carries the total size; the bytes themselves follow only after the
        // reader deletes this marker.
        long size = long(data->size());
        XChangeProperty(
            c.d, r.requestor, property, c.incr, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
        c.transfers.push_back({r.requestor, property, r.target, data, 0});
    }
    Answer(r, property);
}

// Sends the next piece of the matching transfer. With a chunk of 262144, a picture of 600000 bytes
// goes as 262144, 262144, 75712 and then 0 bytes.
void Continue(const XPropertyEvent& p)
{
    Connection& c = X();
    if (p.state != PropertyDelete) return;
    for (auto it = c.transfers.begin(); it != c.transfers.end(); ++it) {
        if (it->requestor != p.window || it->property != p.atom) continue;
        const std::size_t n = std::min(c.chunk, it->data->size() - it->offset);
        XChangeProperty(
            c.d, it->requestor, it->property, it->type, 8, PropModeReplace, it->data->data() + it->offset, int(n));
        it->offset += n;
        // The empty piece has just been written, and that is how INCR signals the end. The
        // transfer therefore stays listed for one more deletion after its last real bytes. Erasing
        // invalidates the iterator, so the loop is left at once.
        if (n == 0) c.transfers.erase(it);
        return;
    }
}

void Handle(XEvent& e)
{
    Connection& c = X();
    switch (e.type) {
    case SelectionRequest: Serve(e.xselectionrequest); break;
    // Another client took the clipboard. The transfers go along with the buffers: one left behind
    // would subtract its offset from a size of 0 and wrap round.
    case SelectionClear:
        if (e.xselectionclear.selection == c.clipboard) {
            c.owning = false;
            c.transfers.clear();
            c.pngData.clear();
            c.bmpData.clear();
        }
        break;
    case PropertyNotify: Continue(e.xproperty); break;
    default: break;
    }
}

// Waits up to the deadline for an event `want` accepts, handling the others.
bool WaitFor(const std::chrono::steady_clock::time_point& deadline, XEvent& got, bool (*want)(const XEvent&))
{
    Connection& c = X();
    for (;;) {
        // Xlib's own queue is emptied before polling, since events it has already read no longer
        // make the socket readable. XPending also flushes requests still waiting to be sent.
        while (XPending(c.d)) {
            XNextEvent(c.d, &got);
            if (want(got)) return true;
            // Other clients are still served during the wait, but `got` is overwritten by each
            // event, so it holds the wanted one only when the result is true.
            Handle(got);
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(c.d), POLLIN, 0};
        // The result is not needed: after a wakeup, a timeout or an interruption the loop looks at
        // the queue and the deadline again.
        poll(&fd, 1, int(left.count()));
    }
}

bool IsNotify(const XEvent& e) { return e.type == SelectionNotify && e.xselection.requestor == X().w; }
// Only new values count here, because our own deletion in TakeProperty raises a PropertyNotify on
// the same window and atom.
bool IsNewValue(const XEvent& e)
{
    return e.type == PropertyNotify && e.xproperty.window == X().w && e.xproperty.atom == X().property &&
        e.xproperty.state == PropertyNewValue;
}

// Reads and deletes our property: its type and bytes (format-32 items as
// 32-bit values).
bool TakeProperty(Atom& type, std::vector<std::uint8_t>& out)
{
    Connection& c = X();
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units and is large enough to take the whole value in one
    // read. The server deletes the property only when nothing is left after the read, and during
    // INCR that deletion asks the owner for the next piece.
    if (XGetWindowProperty(c.d, c.w, c.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format, &items, &after,
            &data) != Success)
        return false;
    out.clear();
    if (data && format == 8) out.assign(data, data + items);
    if (data && format == 32)
        for (unsigned long i = 0; i < items; ++i) {
            std::uint8_t b[4];
            // Xlib returns format-32 items as longs, so each is narrowed to four little-endian
            // bytes, which Fetch reads back with U32.
            Put32(b, std::uint32_t(reinterpret_cast<long*>(data)[i]));
            out.insert(out.end(), b, b + 4);
        }
    if (data) XFree(data);
    return true;
}

// The selection converted to `target`, by INCR when the owner sends it so.
bool Convert(Atom target, std::vector<std::uint8_t>& out)
{
    Connection& c = X();
    XConvertSelection(c.d, c.clipboard, target, c.property, c.w, CurrentTime);
    XFlush(c.d);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    XEvent e;
    if (!WaitFor(deadline, e, IsNotify) || e.xselection.property == None) return false;
    Atom type = 0;
    if (!TakeProperty(type, out)) return false;
    // Any other type means the data came in one go. For INCR, taking the marker has already
    // deleted it, which starts the owner sending; the marker's size value is thrown away below.
    if (type != c.incr) return true;
    out.clear();
    for (;;) {
        if (!WaitFor(std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs), e, IsNewValue))
            return false;
        std::vector<std::uint8_t> piece;
        if (!TakeProperty(type, piece)) return false;
        // A zero-length piece is the owner's end mark, so the picture is complete.
        if (piece.empty()) return true;
        if (out.size() + piece.size() > kMaxTransfer) return false;
        out.insert(out.end(), piece.begin(), piece.end());
    }
}

// --- libpng in memory ---

struct PngRead {
    const std::vector<std::uint8_t>* in;
    std::size_t at;
};

void ReadBytes(png_structp p, png_bytep out, png_size_t n)
{
    auto* r = static_cast<PngRead*>(png_get_io_ptr(p));
    // png_error does not return: it ends in Refuse, which jumps back to DecodePng, so the copy
    // below never runs past the buffer.
    if (r->at + n > r->in->size()) png_error(p, "truncated");
    std::memcpy(out, r->in->data() + r->at, n);
    r->at += n;
}

void WriteBytes(png_structp p, png_bytep data, png_size_t n)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
    out->insert(out->end(), data, data + n);
}

void Flush(png_structp) {}

// A file libpng refuses ends its read quietly: the caller reports it.
[[noreturn]] void Refuse(png_structp p, png_const_charp) { png_longjmp(p, 1); }
void Ignore(png_structp, png_const_charp) {}

} // namespace

// Checks the whole layout against the buffer's size before reading a pixel, and leaves the outputs
// untouched when it returns false.
bool DibToRgb(const std::vector<std::uint8_t>& dib, int& w, int& h, std::vector<std::uint8_t>& rgb)
{
    // 40 bytes is the smallest header accepted, and it covers each fixed offset read below.
    if (dib.size() < 40) return false;
    const std::uint8_t* p = dib.data();
    const std::uint32_t headerSize = U32(p);
    const std::int32_t width = std::int32_t(U32(p + 4)), height = std::int32_t(U32(p + 8));
    const int bits = U16(p + 14);
    const std::uint32_t compression = U32(p + 16), used = U32(p + 32);
    const bool fields = compression == 3 && bits == 32;
    // The height is bounded on the negative side too, so negating it later cannot overflow.
    if (headerSize < 40 || headerSize > dib.size() || width <= 0 || width > kMaxSide || height == 0 ||
        height < -kMaxSide || height > kMaxSide || (compression != 0 && !fields) ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return false;
    // A count of 0 in the header means the full palette for the depth, such as 16 colours for 4
    // bits.
    const std::uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    if (colours > 256) return false;
    // With a 40-byte header the three colour masks follow it as 12 extra bytes; longer headers
    // have room for them inside.
    const std::uint64_t masks = fields && headerSize == 40 ? 12 : 0;
    const std::uint64_t table = headerSize + masks + 4 * colours;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 151 / 32 = 4
    // units, or 16 bytes.
    const std::uint64_t stride = (std::uint64_t(width) * std::uint64_t(bits) + 31) / 32 * 4;
    const int rows = height < 0 ? -height : height;
    if (table + stride * std::uint64_t(rows) > dib.size()) return false;
    w = width;
    h = rows;
    rgb.assign(std::size_t(w) * std::size_t(h) * 3, 0);
    const std::uint8_t* colourTable = p + headerSize + masks;
    for (int y = 0; y < h; ++y) {
        // A positive height means the bottom row is stored first, a negative one the top row.
        const std::uint8_t* row = p + table + stride * std::uint64_t(height < 0 ? y : h - 1 - y);
        std::uint8_t* out = &rgb[std::size_t(y) * std::size_t(w) * 3];
        for (int x = 0; x < w; ++x, out += 3) {
            if (bits >= 24) {
                const std::uint8_t* q = row + x * (bits / 8);
                out[0] = q[2], out[1] = q[1], out[2] = q[0];
                continue;
            }
            // The leftmost pixel sits in the highest bits: at 4 bits, a byte 0xA3 gives index 10
            // and then 3.
            unsigned index = bits == 8 ? row[x]
                : bits == 4            ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                       : (row[x / 8] >> (7 - x % 8)) & 1;
            // A palette may be shorter than the depth allows. Entry 0 exists for each depth that
            // gets here, so a stray index falls back to it.
            if (index >= colours) index = 0;
            const std::uint8_t* e = colourTable + 4 * index;
            out[0] = e[2], out[1] = e[1], out[2] = e[0];
        }
    }
    return true;
}

// Builds the one DIB form the other conversions rely on: a 40-byte header, no palette, 24 bits,
// bottom row first. It expects `rgb` to hold w * h * 3 bytes. Fields not set below, the
// compression among them, stay 0.
std::vector<std::uint8_t> RgbToDib(int w, int h, const std::vector<std::uint8_t>& rgb)
{
    const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> dib(40 + stride * std::size_t(h), 0);
    Put32(&dib[0], 40);
    Put32(&dib[4], std::uint32_t(w));
    Put32(&dib[8], std::uint32_t(h));
    dib[12] = 1;
    dib[14] = 24;
    Put32(&dib[20], std::uint32_t(stride * std::size_t(h)));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = &rgb[std::size_t(y) * std::size_t(w) * 3];
        std::uint8_t* out = &dib[40 + stride * std::size_t(h - 1 - y)];
        for (int x = 0; x < w; ++x, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
    return dib;
}

// Returns an empty vector when libpng fails, which Serve turns into a refusal. The rows must be
// tightly packed, w * 3 bytes each.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<std::uint8_t>& rgb)
{
    std::vector<std::uint8_t> out;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (!info) {
        png_destroy_write_struct(&p, nullptr);
        return {};
    }
    // libpng reports errors by jumping back here, so the write struct is freed in this branch as
    // well as at the end.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_write_struct(&p, &info);
        return {};
    }
    png_set_write_fn(p, &out, WriteBytes, Flush);
    png_set_IHDR(p, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 1 favours speed over size; Offer encodes during the call, whether or not anyone asks
    // for the picture.
    png_set_compression_level(p, 1);
    png_write_info(p, info);
    for (int y = 0; y < h; ++y) png_write_row(p, const_cast<png_bytep>(&rgb[std::size_t(y) * std::size_t(w) * 3]));
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return out;
}

// The ancillary chunks the reader has no use for are skipped unread:
// libpng would otherwise take a buffer of whatever length a damaged chunk
// claims (its limit on chunk buffers only warns) before the read finds the
// data missing.
static void SkipUnusedChunks(png_structp png)
{
    static const png_byte kUnused[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0tIME\0pHYs\0sBIT\0sCAL\0pCAL\0oFFs\0"
                                      "cHRM\0gAMA\0sRGB\0hIST\0eXIf";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // Each name takes five bytes with its terminator, the last one using the literal's own: 80 / 5
    // = 16 chunks. tRNS is not listed because DecodePng needs it for transparency.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnused, static_cast<int>(sizeof kUnused / 5));
}

// Flattens whatever PNG kind comes in to 8-bit R, G, B rows. A late error can leave `w`, `h` and
// `rgb` already changed, so callers must not use them after a false result.
bool DecodePng(const std::vector<std::uint8_t>& png, int& w, int& h, std::vector<std::uint8_t>& rgb)
{
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) return false;
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Ignore);
    png_infop info = p ? png_create_info_struct(p) : nullptr;
    if (!info) {
        png_destroy_read_struct(&p, nullptr, nullptr);
        return false;
    }
    PngRead source{&png, 0};
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        return false;
    }
    png_set_read_fn(p, &source, ReadBytes);
    // Set before the header is read, so that an oversized picture is refused before `rgb` is sized
    // from it.
    png_set_user_limits(p, kMaxSide, kMaxSide);
    SkipUnusedChunks(p);
    png_read_info(p, info);
    // These steps bring palette, grey, low-depth and 16-bit images to 8-bit RGB. Transparency,
    // from an alpha channel or tRNS, is blended onto white, as the DIB made from the rows has no
    // alpha.
    png_set_expand(p);
    png_set_strip_16(p);
    png_set_gray_to_rgb(p);
    png_color_16 white{0, 255, 255, 255, 255};
    if (png_get_valid(p, info, PNG_INFO_tRNS) || (png_get_color_type(p, info) & PNG_COLOR_MASK_ALPHA))
        png_set_background(p, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    const int passes = png_set_interlace_handling(p);
    // Applies the transformations to `info`; the row size checked below would otherwise still
    // describe the file's own format.
    png_read_update_info(p, info);
    w = int(png_get_image_width(p, info));
    h = int(png_get_image_height(p, info));
    // Each row is written into w * 3 bytes, so any other layout would overrun it.
    if (png_get_rowbytes(p, info) != std::size_t(w) * 3) png_error(p, "unexpected layout");
    rgb.assign(std::size_t(w) * std::size_t(h) * 3, 0);
    // Row by row (each pass of an interlaced file over every row): nothing
    // of ours is made after the jump point, so an error leaves nothing behind.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) png_read_row(p, &rgb[std::size_t(y) * std::size_t(w) * 3], nullptr);
    png_read_end(p, nullptr);
    png_destroy_read_struct(&p, &info, nullptr);
    return true;
}

// Goes through RGB instead of prefixing the DIB as it is, so the file always has 24 bits and no
// palette, and its pixels start at byte 54. A 5 by 2 picture gives 14 + 40 + 2 * 16 = 86 bytes.
std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& dib)
{
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    if (!DibToRgb(dib, w, h, rgb)) return {};
    std::vector<std::uint8_t> flat = RgbToDib(w, h, rgb);
    std::vector<std::uint8_t> file(14, 0);
    file[0] = 'B', file[1] = 'M';
    Put32(&file[2], std::uint32_t(14 + flat.size()));
    Put32(&file[10], 14 + 40);
    file.insert(file.end(), flat.begin(), flat.end());
    return file;
}

bool BmpToDib(const std::vector<std::uint8_t>& bmp, std::vector<std::uint8_t>& dib)
{
    if (bmp.size() < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M') return false;
    // The pixels start where the file says, which a packed DIB does not
    // record: the header and colours, then the pixels from there.
    const std::uint32_t offset = U32(&bmp[10]), headerSize = U32(&bmp[14]);
    const int bits = U16(&bmp[14 + 14]);
    const std::uint32_t compression = U32(&bmp[14 + 16]), used = U32(&bmp[14 + 32]);
    const std::uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
    const std::uint64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
    // Where the pixels would start with no gap. For 8 bits and 256 colours that is 14 + 40 + 1024
    // = 1078; if the file says 1100, the 22 bytes between are dropped. The sum is 64-bit so a huge
    // header size cannot wrap.
    const std::uint64_t head = 14 + std::uint64_t(headerSize) + masks + 4 * std::min<std::uint64_t>(colours, 256);
    if (offset < head || offset > bmp.size() || head > bmp.size()) return false;
    std::vector<std::uint8_t> packed(bmp.begin() + 14, bmp.begin() + std::ptrdiff_t(head));
    packed.insert(packed.end(), bmp.begin() + offset, bmp.end());
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    // Does the remaining checks on header, depth and row data, so `dib` is replaced only by a
    // picture that was read in full.
    if (!DibToRgb(packed, w, h, rgb)) return false;
    dib = RgbToDib(w, h, rgb);
    return true;
}

bool Start(unsigned long sdlWindow)
{
    Connection& c = X();
    // A second call changes nothing and keeps the first `sdlWindow` until Stop.
    if (c.d) return true;
    c.d = XOpenDisplay(nullptr);
    if (!c.d) return false;
    // Never mapped: the window exists to own the selection and to receive properties. Property
    // changes are selected on it because Convert waits for them during INCR.
    c.w = XCreateSimpleWindow(c.d, DefaultRootWindow(c.d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(c.d, c.w, PropertyChangeMask);
    c.sdl = sdlWindow;
    c.clipboard = XInternAtom(c.d, "CLIPBOARD", False);
    c.targets = XInternAtom(c.d, "TARGETS", False);
    c.png = XInternAtom(c.d, "image/png", False);
    c.bmp = XInternAtom(c.d, "image/bmp", False);
    c.incr = XInternAtom(c.d, "INCR", False);
    c.property = XInternAtom(c.d, "TESSERA_PICTURE", False);
    c.timestamp = XInternAtom(c.d, "TIMESTAMP", False);
    long maxRequest = XExtendedMaxRequestSize(c.d) ? XExtendedMaxRequestSize(c.d) : XMaxRequestSize(c.d);
    // The request limit counts 4-byte units, and 1024 bytes are kept back for the request's own
    // fields. A limit of 65535 gives 261116 bytes; larger limits are capped at 262144.
    c.chunk = std::min<std::size_t>(std::size_t(maxRequest) * 4 - 1024, std::size_t(1) << 18);
    return true;
}

void Stop()
{
    Connection& c = X();
    if (!c.d) return;
    XDestroyWindow(c.d, c.w);
    XCloseDisplay(c.d);
    // Resets the state, dropping buffers and transfers, so later calls see a null display and
    // Start can run again.
    c = Connection{};
}

void Offer(const std::vector<std::uint8_t>& dib)
{
    Connection& c = X();
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    // A DIB that cannot be read leaves the previous offer in place.
    if (!c.d || !DibToRgb(dib, w, h, rgb)) return;
    // Must come before the buffers are replaced, since running transfers point into them with
    // offsets into the old picture.
    c.transfers.clear();
    c.pngData = EncodePng(w, h, rgb);
    c.bmpData = BmpFile(dib);
    XSetSelectionOwner(c.d, c.clipboard, c.w, CurrentTime);
    // Setting the owner reports no failure, so the server is asked who holds the selection now.
    c.owning = XGetSelectionOwner(c.d, c.clipboard) == c.w;
    XFlush(c.d);
}

// Handles what is queued without blocking. It has to be called regularly while a picture is
// offered, since each piece of an INCR transfer waits for an event handled here or in WaitFor.
void Pump()
{
    Connection& c = X();
    if (!c.d) return;
    XEvent e;
    while (XPending(c.d)) {
        XNextEvent(c.d, &e);
        Handle(e);
    }
    XFlush(c.d);
}

bool Fetch(std::vector<std::uint8_t>& dib)
{
    Connection& c = X();
    if (!c.d) return false;
    Window owner = XGetSelectionOwner(c.d, c.clipboard);
    // Asking ourselves would only return our own picture, and SDL's window holds the text side.
    if (owner == None || owner == c.w || owner == c.sdl) return false;
    std::vector<std::uint8_t> list, data;
    if (!Convert(c.targets, list)) return false;
    bool png = false, bmp = false;
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        Atom a = Atom(U32(&list[i]));
        png |= a == c.png;
        bmp |= a == c.bmp;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    // PNG first; if its transfer or decoding fails, BMP is still tried when the owner lists it.
    // `dib` is written only on success.
    if (png && Convert(c.png, data) && DecodePng(data, w, h, rgb)) {
        dib = RgbToDib(w, h, rgb);
        return true;
    }
    return bmp && Convert(c.bmp, data) && BmpToDib(data, dib);
}

} // namespace ts::backend::x11clip
