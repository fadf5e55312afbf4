// Binary layouts of the resource entries: writers and parsers agree, and the
// parsers refuse truncated and hostile blobs without reading outside them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/rc/styles.h"
#include "platform/rc/templates.h"

using namespace ts::rc;

namespace {

// The tests write dialogs, menus, accelerator tables and cursors to bytes, parse them back and
// require an equal structure. Sample builders supply values that reach the less common forms of
// each layout, and a few bytes are compared directly, so that a writer and parser sharing the same
// mistake are still caught. Each round trip then feeds the parser the shorter prefixes of its
// blob. The last two tests patch single fields of valid blobs, or build broken ones by hand, and
// expect a refusal.
DialogTemplate SampleDialog()
{
    DialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    // Negative coordinates check that the sign survives the 16-bit field: -3 is stored as FD FF.
    d.x = -3;
    d.y = 4;
    d.cx = 109;
    d.cy = 48;
    // A number here and a name for the class below, so both forms of NameOrId go through the
    // writer and the parser.
    d.menu = NameOrId::Id(1000);
    d.className = NameOrId::Name("KVTDLG");
    d.caption = "\x8f\x88\x97\x9d\x92\x86";
    d.pointSize = 9;
    d.faceName = "System";
    DialogControl button;
    button.classCode = ControlClass::Button;
    button.id = 2;
    button.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    button.text = NameOrId::Name("\x8e\xe6\x8f\xc1(&C)");
    button.x = 30;
    button.cx = 48;
    DialogControl custom;
    // With no predefined class code the control is identified by its class name. Its text is a
    // number, the opposite of the button above, so the two controls cover both forms of each
    // field.
    custom.classCode = ControlClass::None;
    custom.className = "KVTADJ";
    custom.id = 500;
    custom.text = NameOrId::Id(7);
    custom.y = -1;
    d.controls = {button, custom};
    return d;
}

// Builds three levels, because the end mark belongs to the last item of every level: "Deep" ends
// the innermost one, "More" ends "File", and "Help" ends the top one.
MenuTemplate SampleMenu()
{
    MenuTemplate m;
    MenuItem popup{MF_POPUP, 0, "File", {}};
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the \x08 escape.
    popup.items.push_back({0, 24331, "New\x08" "Ctrl+N", {}});
    popup.items.push_back({MF_SEPARATOR, 0, "", {}});
    MenuItem inner{MF_POPUP | MF_GRAYED, 0, "More", {}};
    inner.items.push_back({MF_CHECKED | MF_MENUBREAK, 191, "Deep", {}});
    popup.items.push_back(inner);
    m.items = {popup, MenuItem{MF_POPUP | MF_HELP, 0, "Help", {{0, 980, "Index", {}}}}};
    return m;
}

// Widths of 17 and 20 need row padding at every depth.
CursorImage Cursor(int colours, std::uint16_t width = 17, std::uint16_t height = 3)
{
    CursorImage c;
    c.width = width;
    c.height = height;
    // The last column and row are the largest hotspot still inside the image, so a parser that is
    // one too strict fails the round trip.
    c.hotX = static_cast<std::uint16_t>(width - 1);
    c.hotY = static_cast<std::uint16_t>(height - 1);
    for (int i = 0; i < c.width * c.height; ++i) {
        c.andMask.push_back(i % 3 == 0);
        // The remainder limits the image to the requested number of colours, provided it has at
        // least that many pixels. The largest value used, 256 * 0x1001 = 0x100100, still fits in
        // 24 bits.
        c.xorColor.push_back(static_cast<std::uint32_t>((i % colours) * 0x1001));
    }
    return c;
}

// Every strict prefix of a valid blob must be refused.
template <typename Parse>
void ExpectEveryTruncationRefused(const Bytes& blob, Parse parse)
{
    for (std::size_t n = 0; n < blob.size(); ++n) {
        // Each prefix gets a buffer of its own, so a parser that reads too far leaves the
        // allocation instead of quietly finding the rest of the blob.
        Bytes cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(n));
        std::string error;
        EXPECT_FALSE(parse(ByteSpan(cut), error)) << "prefix of " << n << " bytes accepted";
    }
}

} // namespace

TEST(Templates, DialogRoundTripAndLayout)
{
    const DialogTemplate d = SampleDialog();
    const Bytes blob = WriteDialog(d);
    DialogTemplate back;
    std::string error;
    ASSERT_TRUE(ParseDialog(ByteSpan(blob), back, error)) << error;
    EXPECT_EQ(back, d);
    // The header: style, count, rect, then the menu id after 0xFF.
    const std::uint8_t head[] = {0x40, 0x00, 0xC0, 0x80, 2, 0, 0xFD, 0xFF, 4, 0, 109, 0, 48, 0, 0xFF, 0xE8, 0x03, 'K'};
    // Must come before the memcmp, which would read past the end of a shorter blob.
    ASSERT_GE(blob.size(), sizeof head);
    // Numbers are little-endian: the menu id 1000 is 0x03E8 and is stored as E8 03. The final 'K'
    // is the first letter of the class name, which shows that nothing lies between the two fields.
    EXPECT_EQ(0, std::memcmp(blob.data(), head, sizeof head));

    ExpectEveryTruncationRefused(blob, [](ByteSpan b, std::string& e) {
        DialogTemplate t;
        return ParseDialog(b, t, e);
    });
}

TEST(Templates, MenuRoundTripMarksTheLastItemOfEachLevel)
{
    const MenuTemplate m = SampleMenu();
    const Bytes blob = WriteMenu(m);
    MenuTemplate back;
    std::string error;
    ASSERT_TRUE(ParseMenu(ByteSpan(blob), back, error)) << error;
    EXPECT_EQ(back, m);
    // Header, then "File" as a popup without an id, then its first item.
    const std::uint8_t head[] = {0, 0, 0, 0, MF_POPUP, 0, 'F', 'i', 'l', 'e', 0, 0, 0, 0x0B, 0x5F, 'N'};
    // The popup's text follows its two flag bytes directly, while a plain item has its id in
    // between: 24331 is 0x5F0B, stored as 0B 5F.
    EXPECT_EQ(0, std::memcmp(blob.data(), head, sizeof head));
    // The last top-level item ("Help") carries MF_END.
    std::size_t help = std::string(blob.begin(), blob.end()).rfind("Help") - 2;
    // The index steps back over the two flag bytes to the low one. MF_HELP lies in the high byte
    // and so is not part of the expected value.
    EXPECT_EQ(blob[help], MF_POPUP | MF_END);

    ExpectEveryTruncationRefused(blob, [](ByteSpan b, std::string& e) {
        MenuTemplate t;
        if (b.size() == 4) return false;  // the header alone is an empty menu
        return ParseMenu(b, t, e);
    });
}

TEST(Templates, AcceleratorRoundTrip)
{
    const std::vector<Accelerator> table = {{FVIRTKEY | FSHIFT, 0x2E, 24320}, {0, 'a', 5}, {FVIRTKEY | FALT | FNOINVERT, 8, 24325}};
    const Bytes blob = WriteAccelerators(table);
    ASSERT_EQ(blob.size(), 15u);
    // An entry takes 5 bytes: one of flags, two of key and two of id. Offset 10 is therefore the
    // flags of the third entry, where 0x80 marks the end of the table. The parser must remove that
    // mark again, or the comparison with the original table below would fail.
    EXPECT_EQ(blob[10], FVIRTKEY | FALT | FNOINVERT | 0x80);
    std::vector<Accelerator> back;
    std::string error;
    ASSERT_TRUE(ParseAccelerators(ByteSpan(blob), back, error)) << error;
    EXPECT_EQ(back, table);
    ExpectEveryTruncationRefused(blob, [](ByteSpan b, std::string& e) {
        std::vector<Accelerator> t;
        return ParseAccelerators(b, t, e);
    });
}

TEST(Templates, CursorRoundTripAtEveryDepth)
{
    struct Case {
        int colours;
        std::uint16_t bits;
    };
    // The writer picks the smallest depth that holds the colours.
    for (Case c : {Case{2, 1}, Case{16, 4}, Case{40, 8}, Case{257, 24}}) {
        SCOPED_TRACE(c.colours);
        // The default 17 x 3 image has 51 pixels, enough for 40 colours but not for 257. The 20 x
        // 20 one has 400, so all 257 colours occur and 8 bits no longer suffice.
        CursorImage image = c.bits == 24 ? Cursor(c.colours, 20, 20) : Cursor(c.colours);
        const Bytes blob = WriteCursor(image);
        // The depth is a little-endian word at offset 8 of the blob.
        EXPECT_EQ(blob[8] | (blob[9] << 8), c.bits);
        CursorImage back;
        std::string error;
        ASSERT_TRUE(ParseCursor(ByteSpan(blob), back, error)) << error;
        EXPECT_EQ(back, image);
        ExpectEveryTruncationRefused(blob, [](ByteSpan b, std::string& e) {
            CursorImage t;
            return ParseCursor(b, t, e);
        });
    }
}

TEST(Templates, HostileBlobsAreRefused)
{
    // Takes the blob by value, so the valid original stays usable for the next case. at() throws
    // if a patch falls outside the blob.
    auto patched = [](Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t v : bytes) b.at(at++) = v;
        return b;
    };
    const Bytes dialog = WriteDialog(SampleDialog());
    const Bytes cursor = WriteCursor(Cursor(2));
    Bytes deepMenu = {0, 0, 0, 0};
    // Each round opens another popup named "x" inside the previous one and closes none, which
    // makes 100 levels in 404 bytes.
    for (int i = 0; i < 100; ++i) deepMenu.insert(deepMenu.end(), {MF_POPUP, 0, 'x', 0});

    struct Case {
        const char* what;
        Bytes blob;
        // A plain function pointer, so the lambdas assigned to it must not capture anything.
        bool (*parse)(const Bytes&, std::string&);
    };
    auto asDialog = [](const Bytes& b, std::string& e) {
        DialogTemplate t;
        return ParseDialog(ByteSpan(b), t, e);
    };
    auto asMenu = [](const Bytes& b, std::string& e) {
        MenuTemplate t;
        return ParseMenu(ByteSpan(b), t, e);
    };
    auto asCursor = [](const Bytes& b, std::string& e) {
        CursorImage t;
        return ParseCursor(ByteSpan(b), t, e);
    };
    auto asAccel = [](const Bytes& b, std::string& e) {
        std::vector<Accelerator> t;
        return ParseAccelerators(ByteSpan(b), t, e);
    };
    Bytes trailing = dialog;
    // One extra zero byte after a valid dialog: the parser must account for the whole blob, not
    // just stop after the last control.
    trailing.push_back(0);
    // Several values lie just past a limit: in a cursor 17 wide the columns are 0 to 16, so
    // hotspot 17 is the first one outside, and 3 colours are one more than 1 bit can index. The
    // oversized menu header claims 9 further bytes where only 5 follow. The dialog's control count
    // is the word at offset 4, directly after the style.
    const Case cases[] = {
        {"dialog claiming 65535 controls", patched(dialog, 4, {0xFF, 0xFF}), asDialog},
        {"dialog with bytes after its controls", trailing, asDialog},
        {"menu nested 100 deep", deepMenu, asMenu},
        {"menu of an unknown version", {1, 0, 0, 0}, asMenu},
        {"menu header larger than the blob", {0, 0, 9, 0, 0x80, 0, 1, 0, 0}, asMenu},
        {"accelerators without a last entry", {1, 0x70, 0, 1, 0}, asAccel},
        {"empty accelerator table", {}, asAccel},
        {"cursor hotspot outside", patched(cursor, 4, {17, 0}), asCursor},
        {"cursor of depth 7", patched(cursor, 8, {7, 0}), asCursor},
        {"cursor palette too large for 1 bit", patched(cursor, 10, {3, 0}), asCursor},
        {"cursor 0 pixels wide", patched(cursor, 0, {0, 0}), asCursor},
        {"cursor 4000 pixels wide", patched(cursor, 0, {0xA0, 0x0F}), asCursor},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.parse(c.blob, error)) << c.what;
        // A refusal must also give a reason, so a parser that returns false without setting the
        // message fails here.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Templates, DibHeaderChecks)
{
    // A 2 x 2 1-bit DIB: black/white table, rows bottom-up.
    Bytes dib = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0};
    DibInfo info;
    std::string error;
    ASSERT_TRUE(ParseDib(ByteSpan(dib), info, error)) << error;
    // The colour count field in the header is 0, which stands for the full table of the depth,
    // here 2 entries.
    EXPECT_EQ(info.colorCount, 2u);
    // The 40-byte header plus two table entries of 4 bytes each.
    EXPECT_EQ(info.bitsOffset, 48u);
    // The top row is stored as 0x80, bits 1 and 0, which gives white then black. The bottom row,
    // 0x40, comes first in memory and gives black then white. Each row is padded to 4 bytes.
    EXPECT_EQ(DibPixel(ByteSpan(dib), info, 0, 0), 0xFFFFFFu);  // top row is the last in memory
    EXPECT_EQ(DibPixel(ByteSpan(dib), info, 1, 0), 0u);
    EXPECT_EQ(DibPixel(ByteSpan(dib), info, 1, 1), 0xFFFFFFu);

    auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        // Copies the valid DIB each time, so a case differs from it only in the patched bytes.
        Bytes b = dib;
        for (std::uint8_t v : bytes) b[at++] = v;
        return b;
    };
    // The height -2^31 has no positive counterpart in 32 bits, so a parser cannot simply negate
    // it. Height 3 needs 12 bytes of rows from offset 48, which ends at 60, but the blob has 56.
    // The truncated header is one byte short of 40.
    const std::pair<const char*, Bytes> bad[] = {
        {"core header", with(0, {12})},
        {"width 0", with(4, {0, 0, 0, 0})},
        {"width 70000", with(4, {0x70, 0x11, 0x01, 0})},
        {"height -2^31", with(8, {0, 0, 0, 0x80})},
        {"depth 2", with(14, {2})},
        {"run-length compressed", with(16, {1})},
        {"3 colours for 1 bit", with(32, {3})},
        {"rows beyond the blob", with(8, {3})},
        {"truncated header", Bytes(dib.begin(), dib.begin() + 39)},
    };
    for (const auto& [what, blob] : bad) {
        DibInfo i;
        EXPECT_FALSE(ParseDib(ByteSpan(blob), i, error)) << what;
    }
}
