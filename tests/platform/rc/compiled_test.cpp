// The fixture script compiled into this test at build time: every entry is
// read back from the test's own resource table and checked byte for byte
// (texts in code page 932).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/resource.h"
#include "platform/kernel/resource_lookup.h"
#include "platform/rc/styles.h"
#include "platform/rc/templates.h"
#include "platform/rc/vkeys.h"

using namespace ts::rc;
using ts::kernel::FindInTable;

namespace {

// Looks up resources in the table linked into this test and compares what the script became with
// values written out by hand. `Entry` finds a resource and reports a missing one, `Data` and
// `Text` present its bytes, and `Dialog` also runs the template parser. Each test then checks one
// kind of resource, either field by field after parsing or directly on the raw bytes. Pictures and
// custom data are also compared with the fixture files they were made from.
const ts::ResourceEntry& Entry(LPCSTR name, LPCSTR type)
{
    const ts::ResourceEntry* e = FindInTable(tsModuleResources, name, type);
    if (e == nullptr) {
        // Not an ASSERT, which would return without a value and so cannot be used in this
        // function. The failure is recorded and the caller goes on with an empty entry.
        ADD_FAILURE() << "resource not found";
        // Static, because the function returns a reference that must stay valid after the return.
        static const ts::ResourceEntry none{};
        return none;
    }
    return *e;
}

ByteSpan Data(const ts::ResourceEntry& e) { return ByteSpan(e.data, e.size); }
// The length is passed along, so zero bytes inside the data do not cut the text short.
std::string Text(const ts::ResourceEntry& e) { return std::string(reinterpret_cast<const char*>(e.data), e.size); }

// A parse failure is recorded but does not stop the calling test, which gets the template as far
// as it was filled. Callers therefore assert the number of controls before they index into them.
DialogTemplate Dialog(LPCSTR name)
{
    DialogTemplate d;
    std::string error;
    EXPECT_TRUE(ParseDialog(Data(Entry(name, MAKEINTRESOURCE(RT_DIALOG))), d, error)) << error;
    return d;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string FixtureFile(const char* name)
{
    std::ifstream in(std::string(TS_RC_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Nearly every control expected below has these two bits; one whose script takes visibility away
// is compared with `WS_CHILD` alone.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

} // namespace

TEST(CompiledScript, DialogByNumberAndByNameWithCp932Texts)
{
    const ts::ResourceEntry* byNumber = FindInTable(tsModuleResources, MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_DIALOG));
    ASSERT_NE(byNumber, nullptr);
    // Comparing pointers, not contents, shows that the number, the name in either case and the
    // "#1" form all lead to one entry. The type has to match as well: the same name asked for as a
    // menu finds nothing.
    EXPECT_EQ(FindInTable(tsModuleResources, "DIBPROCESS", MAKEINTRESOURCE(RT_DIALOG)), byNumber);
    EXPECT_EQ(FindInTable(tsModuleResources, "dibProcess", MAKEINTRESOURCE(RT_DIALOG)), byNumber);
    EXPECT_EQ(FindInTable(tsModuleResources, "#1", MAKEINTRESOURCE(RT_DIALOG)), byNumber);
    EXPECT_EQ(FindInTable(tsModuleResources, "DIBPROCESS", MAKEINTRESOURCE(RT_MENU)), nullptr);

    DialogTemplate d = Dialog("DIBPROCESS");
    EXPECT_EQ(d.caption, "\x8f\x88\x97\x9d\x92\x86");  // 処理中
    // `DS_SETFONT` tells a reader that a point size and a face name are in the template, so it
    // belongs with the two font checks below.
    EXPECT_EQ(d.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(d.cx, 109);
    EXPECT_EQ(d.cy, 48);
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.faceName, "System");
    ASSERT_EQ(d.controls.size(), 4u);
    EXPECT_EQ(d.controls[0].id, 101);
    EXPECT_EQ(d.controls[0].style, kChild | SS_RIGHT | WS_GROUP);
    EXPECT_EQ(d.controls[0].text, NameOrId::Name(""));
    EXPECT_EQ(d.controls[1].id, 102);
    // The id is held as an unsigned 16-bit word, in which -1 reads as 0xFFFF.
    EXPECT_EQ(d.controls[2].id, 0xFFFF);
    EXPECT_EQ(d.controls[2].text, NameOrId::Name("\x81\x93"));  // ％
    EXPECT_EQ(d.controls[3].id, 2);
    EXPECT_EQ(d.controls[3].classCode, ControlClass::Button);
    EXPECT_EQ(d.controls[3].text, NameOrId::Name("\x8e\xe6\x8f\xc1(&C)"));  // 取消(&C)
    EXPECT_EQ(d.controls[3].x, 30);
    EXPECT_EQ(d.controls[3].y, 30);
    EXPECT_EQ(d.controls[3].cx, 48);
    EXPECT_EQ(d.controls[3].cy, 14);
}

TEST(CompiledScript, DialogWithIconCustomClassAndHalfWidthKatakana)
{
    DialogTemplate d = Dialog("About");
    EXPECT_EQ(d.caption, "Tessera Edit\x82\xc9\x82\xc2\x82\xa2\x82\xc4");  // Tessera Editについて
    EXPECT_EQ(d.style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);    // the default, with a caption
    EXPECT_EQ(d.menu, NameOrId::Name("Commands"));
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    ASSERT_EQ(d.controls.size(), 5u);

    const DialogControl& icon = d.controls[0];
    EXPECT_EQ(icon.classCode, ControlClass::Static);
    EXPECT_EQ(icon.style, kChild | SS_ICON);
    EXPECT_EQ(icon.text, NameOrId::Name("KVTICON"));
    EXPECT_EQ(icon.cx, 0);  // sized by its icon

    // Half-width katakana are single bytes 0xA1-0xDF.
    EXPECT_EQ(d.controls[1].text, NameOrId::Name("\xcc\xd9\xb6\xd7\xb0\xcc\xab\xc4\xda\xc0\xaf\xc1\xbf\xcc\xc4"));

    const DialogControl& custom = d.controls[2];
    // A class outside the predefined ones has no code; its name is kept instead, and just one of
    // the two identifies the class.
    EXPECT_EQ(custom.classCode, ControlClass::None);
    EXPECT_EQ(custom.className, "BMPCTRL");
    EXPECT_EQ(custom.style, kChild | WS_BORDER);

    const DialogControl& byId = d.controls[3];  // CONTROL 1000, 102, "static", SS_ICON | NOT WS_VISIBLE
    EXPECT_EQ(byId.classCode, ControlClass::Static);
    // The icon is given by number here and stays an id, where the first control's "KVTICON" stays
    // a name.
    EXPECT_EQ(byId.text, NameOrId::Id(1000));
    // `NOT WS_VISIBLE` removes a bit that controls have by default, which leaves `WS_CHILD`
    // without its usual companion.
    EXPECT_EQ(byId.style, WS_CHILD | SS_ICON);

    EXPECT_EQ(d.controls[4].style, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(d.controls[4].text, NameOrId::Name("\x97\xb9\x89\xf0(&O)"));  // 了解(&O)
}

TEST(CompiledScript, ShorthandControlsGetTheirClassAndDefaultStyle)
{
    struct Case {
        ControlClass cls;
        std::uint32_t style;
    };
    // The order matters: row i describes the control with id i + 1 in the script, so a new row
    // needs a new control at the same place.
    const Case cases[] = {
        {ControlClass::Button, kChild | BS_PUSHBUTTON | WS_TABSTOP},
        {ControlClass::Button, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ControlClass::Static, kChild | SS_LEFT | WS_GROUP},
        {ControlClass::Static, kChild | SS_RIGHT | WS_GROUP},
        {ControlClass::Static, kChild | SS_CENTER | WS_GROUP},
        {ControlClass::Edit, kChild | ES_LEFT | WS_BORDER | WS_TABSTOP},
        {ControlClass::Button, kChild | BS_CHECKBOX | WS_TABSTOP},
        {ControlClass::Button, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
        {ControlClass::Button, kChild | BS_RADIOBUTTON},
        {ControlClass::Button, kChild | BS_AUTORADIOBUTTON},
        {ControlClass::Button, kChild | BS_GROUPBOX},
        {ControlClass::ListBox, kChild | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL},
        {ControlClass::ComboBox, kChild | CBS_DROPDOWNLIST | WS_TABSTOP},
        {ControlClass::ScrollBar, kChild | SBS_VERT},
        {ControlClass::Edit, kChild | ES_LEFT | WS_BORDER | ES_READONLY},
    };
    DialogTemplate d = Dialog("SHORTHANDS");
    EXPECT_EQ(d.style, WS_CHILD);
    // Stops the test on a mismatch, since the loop and the checks after it index the controls by
    // the length of `cases`.
    ASSERT_EQ(d.controls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(d.controls[i].id, i + 1);
        EXPECT_EQ(d.controls[i].classCode, cases[i].cls);
        EXPECT_EQ(d.controls[i].style, cases[i].style);
    }
    // Index 14 is the last row, the read-only edit field. A negative position and a width near the
    // 16-bit limit show that coordinates are read back as signed words: -5 must not turn into
    // 65531.
    EXPECT_EQ(d.controls[14].x, -5);
    EXPECT_EQ(d.controls[14].cx, 30000);
}

TEST(CompiledScript, MenuWithLabelsFlagsAndColumnBreaks)
{
    MenuTemplate m;
    std::string error;
    ASSERT_TRUE(ParseMenu(Data(Entry("COMMANDS", MAKEINTRESOURCE(RT_MENU))), m, error)) << error;
    // The asserts on sizes guard the indexing that follows, at each level of the menu.
    ASSERT_EQ(m.items.size(), 3u);

    const MenuItem& edit = m.items[0];
    EXPECT_EQ(edit.flags, MF_POPUP);
    EXPECT_EQ(edit.text, "\x95\xd2\x8f\x57(&E)");  // 編集(&E)
    ASSERT_EQ(edit.items.size(), 4u);
    // "\a" and "\x08" both store the byte 0x08 that right-aligns the label.
    EXPECT_EQ(edit.items[0].text, "\x8e\xe6\x8f\xc1(&U)\x08GRPH+BS");
    EXPECT_EQ(edit.items[0].id, 24325);
    EXPECT_EQ(edit.items[0].flags, 0);
    EXPECT_EQ(edit.items[1].flags, MF_GRAYED);
    EXPECT_EQ(edit.items[2].flags, MF_SEPARATOR);
    // A separator is an item like the others and takes a place in the list, so the label after it
    // is at index 3.
    EXPECT_EQ(edit.items[2].text, "");
    EXPECT_EQ(edit.items[3].text, "\x90\xd8\x94\xb2\x82\xab(&T)\x08SHIFT+DEL");
    EXPECT_EQ(edit.items[3].flags, MF_CHECKED);

    const MenuItem& window = m.items[1];
    ASSERT_EQ(window.items.size(), 4u);
    EXPECT_EQ(window.items[1].text, "\xc0\xb2\xd9\x95\x5c\x8e\xa6(&T)");  // ﾀｲﾙ表示: a 0x5C trail byte
    EXPECT_EQ(window.items[1].flags, MF_MENUBREAK);
    EXPECT_EQ(window.items[1].id, 24336);
    EXPECT_EQ(window.items[2].flags, MF_MENUBARBREAK);
    // A popup inside a popup is one more item of its parent, with its own list of items below it.
    const MenuItem& nested = window.items[3];
    EXPECT_EQ(nested.flags, MF_POPUP);
    EXPECT_EQ(nested.text, "\x90\xdd\x92\xe8");  // 設定
    ASSERT_EQ(nested.items.size(), 1u);
    // Both bits are expected here, whereas the grayed item of the first popup has `MF_GRAYED`
    // alone.
    EXPECT_EQ(nested.items[0].flags, MF_DISABLED | MF_GRAYED);
    EXPECT_EQ(nested.items[0].id, 192);

    EXPECT_EQ(m.items[2].flags, MF_POPUP | MF_HELP);
    ASSERT_EQ(m.items[2].items.size(), 1u);
    EXPECT_EQ(m.items[2].items[0].id, 980);
}

TEST(CompiledScript, Accelerators)
{
    std::vector<Accelerator> table;
    std::string error;
    ASSERT_TRUE(ParseAccelerators(Data(Entry("FileCommands", MAKEINTRESOURCE(RT_ACCELERATOR))), table, error)) << error;
    // Flags, key and command id of each entry, in script order; the vectors are compared whole, so
    // a swapped, missing or extra entry fails too.
    const std::vector<Accelerator> expected = {
        {FVIRTKEY | FSHIFT, VK_DELETE, 24320},   {FVIRTKEY | FCONTROL, VK_INSERT, 24321},
        {FVIRTKEY | FSHIFT, VK_INSERT, 24322},   {FVIRTKEY | FCONTROL, VK_DELETE, 24324},
        {FVIRTKEY | FALT, VK_BACK, 24325},       {FVIRTKEY, VK_F1, 980},
        {FVIRTKEY, 'S', 301},                    // a letter with VIRTKEY names its key
        {0, 3, 302},                             // "^C" is the character Ctrl+C types
        {FNOINVERT, 'a', 303},
    };
    EXPECT_EQ(table, expected);
    // The expected table uses these same names, so a wrong constant could match itself there.
    // Plain numbers pin the values down.
    EXPECT_EQ(VK_DELETE, 0x2E);
    EXPECT_EQ(VK_INSERT, 0x2D);
    EXPECT_EQ(VK_BACK, 8);
    EXPECT_EQ(VK_F1, 0x70);
}

TEST(CompiledScript, StringTableEntriesAreBytesWithoutNul)
{
    // Each string is an entry of its own under its own id, unlike the Windows format, which packs
    // strings in blocks of sixteen.
    EXPECT_EQ(Text(Entry(MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_STRING))), "Tessera Edit");
    EXPECT_EQ(Text(Entry(MAKEINTRESOURCE(2), MAKEINTRESOURCE(RT_STRING))), "KvtApp.INI");
    EXPECT_EQ(Text(Entry(MAKEINTRESOURCE(16), MAKEINTRESOURCE(RT_STRING))), "\x93\xfa\x96\x7b\x8c\xea\x01Japanese");
    // Id 17 is present and empty, while id 3 is absent. `Entry` would report a failure for a
    // missing 17, so the two cases cannot be confused.
    EXPECT_EQ(Entry(MAKEINTRESOURCE(17), MAKEINTRESOURCE(RT_STRING)).size, 0u);
    EXPECT_EQ(FindInTable(tsModuleResources, MAKEINTRESOURCE(3), MAKEINTRESOURCE(RT_STRING)), nullptr);
}

TEST(CompiledScript, PixelGridBitmapIsAPackedDib)
{
    const ts::ResourceEntry& e = Entry("pattern", MAKEINTRESOURCE(RT_BITMAP));
    DibInfo info;
    std::string error;
    ASSERT_TRUE(ParseDib(Data(e), info, error)) << error;
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bitCount, 4);
    EXPECT_EQ(info.colorCount, 4u);
    // Five pixels of 4 bits take 20 bits, and a DIB row is padded to a multiple of 32 bits, hence
    // 4 bytes.
    EXPECT_EQ(info.rowStride, 4u);
    // A 40-byte header, 4 colours of 4 bytes and 3 rows of 4 bytes make 68 bytes.
    EXPECT_EQ(e.size, 40u + 16u + 12u);
    // The field is a little-endian 32-bit number; 3 rows of 4 bytes are 12, so its lowest byte
    // holds the whole value.
    EXPECT_EQ(e.data[20], 12);  // biSizeImage

    // The colour table in the order written (B, G, R, 0).
    const std::uint8_t table[16] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(e.data + 40, table, 16));
    // Rows are bottom-up: the top row "#..r." is the last in memory.
    const std::uint8_t top[4] = {0x30, 0x01, 0x00, 0x00};
    // The pixels begin at 40 + 16 = 56, and two rows of 4 bytes come before the top one. With the
    // colours numbered as written, '.' is 0, 'r' is 1 and '#' is 3, so "#..r." becomes the
    // half-bytes 3 0 0 1 0 and, with padding, 30 01 00 00.
    EXPECT_EQ(0, std::memcmp(e.data + 56 + 8, top, 4));

    // Listed from the top down, as `DibPixel` counts y, although memory holds the rows the other
    // way round. This checks the lookup as a whole, after the bytes were checked by hand.
    const char* rows[] = {"#..r.", ".g..#", "rr#gg"};
    auto rgb = [](char c) -> std::uint32_t { return c == '.' ? 0xFFFFFF : c == 'r' ? 0xFF0000 : c == 'g' ? 0x00FF00 : 0; };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(DibPixel(Data(e), info, x, y), rgb(rows[y][x])) << x << "," << y;
    }
}

TEST(CompiledScript, PixelGridCursorWithHotspotTransparencyAndInversion)
{
    CursorImage c;
    std::string error;
    ASSERT_TRUE(ParseCursor(Data(Entry("STAMP_ON", MAKEINTRESOURCE(RT_CURSOR))), c, error)) << error;
    EXPECT_EQ(c.width, 4);
    EXPECT_EQ(c.height, 2);
    EXPECT_EQ(c.hotX, 2);
    EXPECT_EQ(c.hotY, 1);
    // "#.~o" / ".##.": transparent keeps the screen (mask 1, black), inverted
    // flips it (mask 1, white), colours replace it (mask 0).
    EXPECT_EQ(c.andMask, (std::vector<std::uint8_t>{0, 1, 1, 0, 1, 0, 0, 1}));
    // One value per pixel, top row first. '~' and 'o' are both white here, and '#' and '.' both
    // black; the mask above is what tells an inverted or transparent pixel from a coloured one.
    EXPECT_EQ(c.xorColor, (std::vector<std::uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0}));
}

TEST(CompiledScript, BitmapAndIconFromABmpFile)
{
    const std::string file = FixtureFile("tiny.bmp");
    // Has to stop the test: a file that did not open gives an empty string, and `substr(14)`
    // throws on a string shorter than 14 bytes.
    ASSERT_EQ(file.size(), 78u);
    // A BITMAP is the file without its 14-byte file header.
    EXPECT_EQ(Text(Entry("TINY", MAKEINTRESOURCE(RT_BITMAP))), file.substr(14));
    // A top-down file of the same picture is stored bottom-up: the same bytes.
    EXPECT_EQ(Text(Entry("TINYTOPDOWN", MAKEINTRESOURCE(RT_BITMAP))), file.substr(14));

    CursorImage icon;
    std::string error;
    ASSERT_TRUE(ParseCursor(Data(Entry("TINYICON", MAKEINTRESOURCE(RT_ICON))), icon, error)) << error;
    EXPECT_EQ(icon.width, 3);
    EXPECT_EQ(icon.height, 2);
    // Whole-number halves of the size: 3 / 2 = 1 and 2 / 2 = 1.
    EXPECT_EQ(icon.hotX, 1);  // an icon's hotspot is its centre
    EXPECT_EQ(icon.hotY, 1);
    // The last two pixels are both 0 here; the fifth is real black and the sixth is transparent,
    // which only the mask shows.
    EXPECT_EQ(icon.xorColor, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0}));
    EXPECT_EQ(icon.andMask, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1}));  // magenta is transparent
}

TEST(CompiledScript, CustomResourcesHoldTheFileOrTheListedData)
{
    const std::string file = FixtureFile("tiny.bmp");
    // A custom type keeps the whole file, including the 14-byte header that a BITMAP drops.
    EXPECT_EQ(Text(Entry(MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000))), file);

    const ts::ResourceEntry* named = FindInTable(tsModuleResources, "named", "PICTURE");
    ASSERT_NE(named, nullptr);
    // The entry has a number as well as a name, and its type name matches in either case.
    EXPECT_EQ(FindInTable(tsModuleResources, MAKEINTRESOURCE(2), "picture"), named);
    // A type given by name has no number, and 0 marks that.
    EXPECT_EQ(named->typeId, 0);
    EXPECT_EQ(Text(*named), file);

    // Numbers are 16-bit words, 32 bits with L; texts carry no NUL.
    EXPECT_EQ(Text(Entry(MAKEINTRESOURCE(7), MAKEINTRESOURCE(RT_RCDATA))), std::string("\x01\x00\x78\x56\x34\x12" "ab\xff\xff", 10));
}

TEST(CompiledScript, IncludedScriptWithCrlfBomBracesAndSums)
{
    // The dialog comes from an included script and yet is found in the same table as the resources
    // of the main one.
    DialogTemplate d = Dialog("VARIANTS");
    EXPECT_EQ(d.cx, 0x104);
    EXPECT_EQ(d.cy, 2);
    // One bit is taken out of a style made of several; the others must survive.
    EXPECT_EQ(d.style, WS_OVERLAPPEDWINDOW & ~WS_THICKFRAME);
    ASSERT_EQ(d.controls.size(), 1u);
    EXPECT_EQ(d.controls[0].classCode, ControlClass::Button);
    EXPECT_EQ(d.controls[0].id, 0x101);
    EXPECT_EQ(d.controls[0].style, kChild | BS_AUTOCHECKBOX | WS_TABSTOP);
    EXPECT_EQ(d.controls[0].text, NameOrId::Name("x"));
}
