// BITMAP, CURSOR and ICON statements: from a BMP file, or from a pixel grid.
//   name BITMAP "file.bmp"
//   name CURSOR "file.bmp" [HOTSPOT x, y] [TRANSPARENT 0xRRGGBB]
//   name CURSOR BEGIN
//       HOTSPOT 7, 7
//       COLOR "." TRANSPARENT      // cursors and icons only
//       COLOR "~" INVERT           // cursors and icons only
//       COLOR "#" 0x000000
//       "..##.."                   // one row per string, one pixel per character
//   END
// A grid bitmap's colour table holds the COLOR entries in the order written.
#include <algorithm>
#include <functional>
#include <map>

#include "platform/gdi/dib_layout.h"
#include "platform/rc/byte_io.h"
#include "platform/rc/script_parser.h"

namespace ts::rc {

namespace {

constexpr std::size_t kMaxImageFile = 16u << 20;
constexpr std::uint32_t kTransparent = 0xFF000000u;  // legend values beyond RGB
constexpr std::uint32_t kInvert = 0xFE000000u;

// Writes the 40 bytes ParseDib expects. A positive height declares the rows bottom-up, so the
// caller has to emit them in that order.
void PutInfoHeader(ByteWriter& w, std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t colors,
                   std::uint32_t imageSize)
{
    w.u32(40);
    w.u32(static_cast<std::uint32_t>(width));
    w.u32(static_cast<std::uint32_t>(height));
    w.u16(1);
    w.u16(bits);
    w.u32(0);  // uncompressed
    w.u32(imageSize);
    w.u32(0);
    w.u32(0);
    w.u32(colors);
    w.u32(0);
}

// Reads a BMP file into a packed DIB with a 40-byte header (a larger header
// is cut to its first 40 bytes, which hold the same fields).
Bytes BmpFileToDib(const Bytes& file, std::string& error)
{
    // An empty result means failure, with the reason in `error`; a successful one holds at least
    // the header.
    ByteReader r(file);
    std::uint16_t magic = r.u16();
    r.skip(8);
    std::uint32_t offBits = r.u32();
    std::uint32_t headerSize = r.u32();
    // The magic is the letters BM read as a little-endian word.
    if (!r.ok() || magic != 0x4D42) {
        error = "not a BMP file";
        return {};
    }
    if (headerSize < 40) {
        error = "BMP header size " + std::to_string(headerSize) + " is not supported";
        return {};
    }
    // The reads above prove the file has at least 18 bytes, so the subtraction cannot wrap.
    // Together with the minimum of 40, this guarantees the 54 bytes the copy below takes.
    if (headerSize > file.size() - 14) {
        error = "BMP file truncated";
        return {};
    }
    Bytes dib(file.begin() + 14, file.begin() + 14 + 40);
    // The size field must match the cut header, as ParseDib accepts no other value than 40.
    dib[0] = 40;
    dib[1] = dib[2] = dib[3] = 0;
    DibInfo probe;
    // The header alone tells the colour count; check it against a blob that
    // holds the header, the file's colour table and its rows.
    const std::size_t tableStart = 14 + std::size_t{headerSize};
    ByteReader header{ByteSpan(dib)};
    // Bit depth is at offset 14, compression at 16 and the colour count at 32, hence the two
    // skips.
    header.skip(14);
    std::uint16_t bits = header.u16();
    std::uint32_t compression = header.u32();
    header.skip(12);
    std::uint32_t used = header.u32();
    if (compression != 0) {
        error = "compressed BMP files are not supported";
        return {};
    }
    // An 8-bit file with a count of zero has 256 entries, 1024 bytes. An odd depth gets through
    // here and is refused by ParseDib below.
    std::uint64_t colors = bits <= 8 ? (used ? used : (1u << bits)) : used;
    if (colors > 256) {
        error = "BMP colour table too large";
        return {};
    }
    // The pixels may start later than the table ends, but not inside it. These bounds also keep
    // the iterator ranges of the two inserts within the file.
    if (tableStart + 4 * colors > file.size() || offBits > file.size() || offBits < tableStart + 4 * colors) {
        error = "BMP file truncated";
        return {};
    }
    dib.insert(dib.end(), file.begin() + static_cast<std::ptrdiff_t>(tableStart), file.begin() + static_cast<std::ptrdiff_t>(tableStart + 4 * colors));
    // Any gap before the pixels is dropped, because a packed DIB has no offset field and its rows
    // must follow the table directly.
    dib.insert(dib.end(), file.begin() + offBits, file.end());
    // Checks the assembled blob as a whole and supplies the row length and pixel offset used
    // below.
    if (!ParseDib(ByteSpan(dib), probe, error)) return {};
    // Keep exactly the rows: drop any bytes after them.
    const std::size_t rows = static_cast<std::size_t>(probe.height < 0 ? -probe.height : probe.height);
    // ParseDib has confirmed that the rows fit, so this can only shrink the blob.
    dib.resize(probe.bitsOffset + probe.rowStride * rows);
    if (probe.height < 0) {
        // A top-down file: store the rows bottom-up, as every DIB we hand out is.
        std::uint8_t* pixels = dib.data() + probe.bitsOffset;
        // Swaps outer pairs inwards: five rows exchange 0 with 4 and 1 with 3, and the middle one
        // stays. ParseDib refuses zero rows, so `rows - 1` does not wrap.
        for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels + top * probe.rowStride, pixels + (top + 1) * probe.rowStride,
                pixels + bottom * probe.rowStride);
        const std::uint32_t height = static_cast<std::uint32_t>(rows);
        // The height field at offset 8 becomes positive to match the new row order, low byte
        // first. `probe` still holds the negative value.
        for (int i = 0; i < 4; ++i) dib[8 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    }
    return dib;
}

} // namespace

// Collects the legend and the rows up to the end of the block, in whatever order they are written.
// On return there is at least one row, the rows are equally long and each character has a legend
// entry; both callers index on that basis without checking again.
void ScriptParser::gridBody(Legend& legend, std::vector<std::string>& rows, bool forCursor, const std::function<void()>& onHotspot)
{
    std::vector<SourcePos> rowPos;
    while (!endBlock()) {
        const Token& t = ts_.peek();
        // Copied, because `t` refers to the stream's current token and the accept calls below move
        // past it.
        SourcePos at = t.pos;
        if (acceptWord("HOTSPOT")) {
            if (!forCursor) fail(at, "HOTSPOT is for cursors and icons");
            onHotspot();
        } else if (acceptWord("COLOR")) {
            if (!ts_.peek().is(TokenKind::String)) unexpected("a quoted pixel character");
            Token key = ts_.next();
            // A key that is escaped, empty or longer than one character becomes zero, which the
            // range check on the next line refuses.
            const char ch = key.pieces.size() == 1 && !key.pieces[0].raw && key.text.size() == 1 ? key.text[0] : '\0';
            if (ch < ' ' || ch > '~') fail(at, "a pixel character is one printable ASCII character");
            // Both callers build maps keyed on the character, where a second definition would be
            // lost or would upset the numbering.
            for (const auto& entry : legend) {
                if (entry.first == ch) fail(at, std::string("pixel character '") + ch + "' defined twice");
            }
            std::uint32_t value;
            if (ts_.peek().isWord("TRANSPARENT") || ts_.peek().isWord("INVERT")) {
                if (!forCursor) fail(at, "TRANSPARENT and INVERT are for cursors and icons");
                value = ts_.next().isWord("INVERT") ? kInvert : kTransparent;
            } else {
                value = color();
            }
            legend.emplace_back(ch, value);
        } else if (t.is(TokenKind::String)) {
            Token row = ts_.next();
            for (const StringPiece& piece : row.pieces) {
                if (piece.raw) fail(at, "pixel rows hold no escapes");
            }
            if (row.text.empty()) fail(at, "empty pixel row");
            // The callers take the width from the first row alone.
            if (!rows.empty() && row.text.size() != rows[0].size())
                fail(at, "pixel row of " + std::to_string(row.text.size()) + " pixels, the first has " + std::to_string(rows[0].size()));
            rows.push_back(row.text);
            rowPos.push_back(at);
        } else {
            unexpected("COLOR, a pixel row or END");
        }
    }
    if (rows.empty()) fail(ts_.pos(), "a pixel grid needs at least one row");
    // The same limit per side as ParseDib sets, so a grid bitmap stays readable by it.
    if (rows.size() > 32767 || rows[0].size() > 32767) fail(rowPos[0], "pixel grid too large");
    // This waits until the block is closed so that a COLOR line may follow the rows using it. The
    // saved positions let the error point at the row concerned.
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (char ch : rows[y]) {
            bool known = false;
            for (const auto& entry : legend) known = known || entry.first == ch;
            if (!known) fail(rowPos[y], std::string("pixel character '") + ch + "' has no COLOR");
        }
    }
}

// Both forms give a packed DIB with its rows bottom-up.
Bytes ScriptParser::bitmap()
{
    skipMemoryFlags();
    if (ts_.peek().is(TokenKind::String)) {
        Token name = ts_.next();
        std::string error;
        Bytes dib = BmpFileToDib(readFile(name, kMaxImageFile), error);
        if (dib.empty()) fail(name.pos, "\"" + name.text + "\": " + error);
        return dib;
    }
    beginBlock();
    Legend legend;
    std::vector<std::string> rows;
    // A null callback is fine here: with forCursor false, a HOTSPOT fails before the callback
    // would run.
    gridBody(legend, rows, false, nullptr);
    const std::size_t width = rows[0].size(), height = rows.size();
    std::map<char, unsigned> index;
    // The right side of the assignment is evaluated before the subscript inserts, so the first
    // character gets 0, the second 1, matching the order of the colour table written below.
    for (const auto& [ch, rgb] : legend) index[ch] = static_cast<unsigned>(index.size());
    // Keys are distinct printable ASCII characters, 95 at most, so 8 bits always suffice. Three
    // colours already need 4 bits.
    const std::uint16_t bits = legend.size() <= 2 ? 1 : legend.size() <= 16 ? 4 : 8;
    const std::size_t stride = static_cast<std::size_t>(ts::dib::RowBytes(width, bits));

    ByteWriter w;
    PutInfoHeader(w, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bits, static_cast<std::uint32_t>(legend.size()),
                  static_cast<std::uint32_t>(stride * height));
    for (const auto& [ch, rgb] : legend) {
        w.u8(static_cast<std::uint8_t>(rgb));
        w.u8(static_cast<std::uint8_t>(rgb >> 8));
        w.u8(static_cast<std::uint8_t>(rgb >> 16));
        w.u8(0);
    }
    // Testing before decrementing visits height - 1 down to 0 without the unsigned counter
    // wrapping inside the loop.
    for (std::size_t y = height; y-- > 0;) {  // bottom-up
        // Zeroed because the 1-bit and 4-bit cases OR their pixels in. At 4 bits, indexes 2 and 5
        // side by side make the byte 0x25.
        Bytes row(stride, 0);
        for (std::size_t x = 0; x < width; ++x) {
            unsigned v = index[rows[y][x]];
            if (bits == 8)
                row[x] = static_cast<std::uint8_t>(v);
            else if (bits == 4)
                row[x >> 1] |= static_cast<std::uint8_t>(v << ((x & 1) ? 0 : 4));
            else
                row[x >> 3] |= static_cast<std::uint8_t>(v << (7 - (x & 7)));
        }
        w.bytes(row.data(), row.size());
    }
    return w.take();
}

// Both forms fill the mask and colour planes from the top row down and then share the hotspot
// check and WriteCursor. `icon` matters only for the default hotspot.
Bytes ScriptParser::cursor(bool icon)
{
    skipMemoryFlags();
    CursorImage c;
    bool hasHotspot = false;
    SourcePos hotspotPos;
    // Used by the file form and, through gridBody, by the grid form. It only records the values,
    // since a grid's size is unknown until its last row; the position is kept for the range error
    // at the end.
    auto hotspot = [&] {
        hotspotPos = ts_.pos();
        c.hotX = word("hotspot x");
        expectPunct(',');
        c.hotY = word("hotspot y");
        hasHotspot = true;
    };
    SourcePos at = ts_.pos();
    if (ts_.peek().is(TokenKind::String)) {
        Token name = ts_.next();
        std::string error;
        Bytes dib = BmpFileToDib(readFile(name, kMaxImageFile), error);
        DibInfo info;
        // Parsing again recovers the layout, which BmpFileToDib does not return. If the conversion
        // failed, the short circuit preserves its message.
        if (dib.empty() || !ParseDib(ByteSpan(dib), info, error)) fail(name.pos, "\"" + name.text + "\": " + error);
        const int height = info.height < 0 ? -info.height : info.height;
        if (info.width > kMaxCursorSide || height > kMaxCursorSide)
            fail(name.pos, "\"" + name.text + "\": a cursor or icon is at most 256 x 256 pixels");
        bool keyed = false;
        std::uint32_t key = 0;
        // The clauses may come in either order, and a repeated one replaces the earlier value.
        for (;;) {
            if (acceptWord("HOTSPOT")) {
                hotspot();
            } else if (acceptWord("TRANSPARENT")) {
                key = color();
                keyed = true;
            } else {
                break;
            }
        }
        c.width = static_cast<std::uint16_t>(info.width);
        c.height = static_cast<std::uint16_t>(height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < info.width; ++x) {
                std::uint32_t rgb = DibPixel(ByteSpan(dib), info, x, y);
                // The separate flag is needed because black, 0, is a valid key. Matching pixels
                // get mask 1 and colour 0, which leaves the screen unchanged when drawn by AND
                // then XOR.
                bool clear = keyed && rgb == key;
                c.andMask.push_back(clear ? 1 : 0);
                c.xorColor.push_back(clear ? 0 : rgb);
            }
        }
    } else {
        beginBlock();
        Legend legend;
        std::vector<std::string> rows;
        gridBody(legend, rows, true, hotspot);
        std::map<char, std::uint32_t> colorOf(legend.begin(), legend.end());
        // Checked before the sizes are narrowed to 16 bits.
        if (rows[0].size() > kMaxCursorSide || rows.size() > kMaxCursorSide) fail(at, "a cursor or icon is at most 256 x 256 pixels");
        c.width = static_cast<std::uint16_t>(rows[0].size());
        c.height = static_cast<std::uint16_t>(rows.size());
        for (const std::string& row : rows) {
            for (char ch : row) {
                std::uint32_t v = colorOf[ch];
                // An opaque pixel has mask 0 and its own colour. Transparent is mask 1 with 0;
                // invert is mask 1 with white, whose XOR flips the screen's bits.
                c.andMask.push_back(v == kTransparent || v == kInvert ? 1 : 0);
                c.xorColor.push_back(v == kTransparent ? 0 : v == kInvert ? 0xFFFFFF : v);
            }
        }
    }
    // An icon without a HOTSPOT gets its centre, 16, 16 for a 32 x 32 image. A cursor keeps the
    // values CursorImage starts with.
    if (!hasHotspot && icon) {
        c.hotX = static_cast<std::uint16_t>(c.width / 2);
        c.hotY = static_cast<std::uint16_t>(c.height / 2);
    }
    // ParseCursor applies the same limit, so a hotspot let through here would make the resource
    // unreadable.
    if (c.hotX >= c.width || c.hotY >= c.height) fail(hasHotspot ? hotspotPos : at, "the hotspot lies outside the image");
    return WriteCursor(c);
}

} // namespace ts::rc
