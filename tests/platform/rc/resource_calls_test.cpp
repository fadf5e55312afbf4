// The kernel's resource calls on a loaded module (RCRES, whose script is
// fixtures/module.rc), and the table lookup they are built on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource_lookup.h"

namespace {

// Exercises the resource calls in the order a program makes them: find, load, lock, unlock, free.
// The fixture loads the resource-only library before each test and frees it afterwards, so the
// tests share its handle but no state of their own. The last test needs no module: it runs the
// lookup on a small table built in place, where the difficult names can be chosen freely.
class ResourceCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the load, because the library is named without a path.
        ts::kernel::SetProgramDirectory(TS_RC_TEST_MODULES);
        module_ = LoadLibrary("RCRES.DLL");
        // `LoadLibrary` returns an error code below 32 when it fails, so a nonzero value alone
        // does not mean success.
        ASSERT_GE(module_, 32) << "the test module did not load";
    }
    void TearDown() override
    {
        // Runs even when `SetUp` stopped at its assert; an error code must not be passed on as a
        // handle.
        if (module_ >= 32) FreeLibrary(module_);
    }
    HINSTANCE module_ = 0;
};

std::string FixtureFile(const char* name)
{
    std::ifstream in(std::string(TS_RC_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(ResourceCalls, CustomPicturesLoadLockAndFree)
{
    const std::string picture = FixtureFile("tiny.bmp");
    // An unreadable fixture gives an empty string, and comparing against that would say nothing
    // about the resource.
    ASSERT_FALSE(picture.empty());
    // Taken before the first load, so that the comparison after the loop shows whether a block was
    // left behind.
    const std::size_t blocksBefore = ts::kernel::GlobalBlockCount();
    // The same picture is stored under four types, and one round of calls must work for each.
    for (WORD type = 1000; type <= 1003; ++type) {
        SCOPED_TRACE(type);
        HRSRC res = FindResource(module_, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(type));
        ASSERT_NE(res, 0);
        // The exact length of the file, with no rounding up to a block size.
        EXPECT_EQ(SizeofResource(module_, res), picture.size());
        HGLOBAL block = LoadResource(module_, res);
        ASSERT_NE(block, 0);
        const char* bytes = static_cast<const char*>(LockResource(block));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(bytes, picture.size()), picture);
        // FALSE means that the lock count has reached 0. The one lock above is undone by this one
        // call, and the flags below confirm it.
        EXPECT_EQ(UnlockResource(block), FALSE);
        EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0);
        EXPECT_EQ(FreeResource(block), FALSE);  // 0: freed
    }
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocksBefore);
    // An unused type with a known name, then a known type with an unused name: both have to match.
    EXPECT_EQ(FindResource(module_, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1004)), 0);
    EXPECT_EQ(FindResource(module_, MAKEINTRESOURCE(1001), MAKEINTRESOURCE(1000)), 0);
}

TEST_F(ResourceCalls, OneHandlePerEntryWhicheverWayItIsNamed)
{
    HRSRC byNumber = FindResource(module_, MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_DIALOG));
    ASSERT_NE(byNumber, 0);
    EXPECT_EQ(FindResource(module_, "DIBPROCESS", MAKEINTRESOURCE(RT_DIALOG)), byNumber);
    EXPECT_EQ(FindResource(module_, "dibprocess", MAKEINTRESOURCE(RT_DIALOG)), byNumber);
    EXPECT_EQ(FindResource(module_, "DIBPROCESS", MAKEINTRESOURCE(RT_MENU)), 0);
    // Goes past the handles to the entry itself, to show that the name leads to the entry with
    // number 1.
    const ts::ResourceEntry* e = ts::kernel::FindResourceEntry(module_, "DibProcess", MAKEINTRESOURCE(RT_DIALOG));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 1);
    EXPECT_EQ(SizeofResource(module_, byNumber), e->size);
}

TEST_F(ResourceCalls, HandlesAreCheckedAgainstTheModule)
{
    HRSRC res = FindResource(module_, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000));
    ASSERT_NE(res, 0);
    // No module behind the instance, or a handle never given out.
    EXPECT_EQ(SizeofResource(0, res), 0u);
    EXPECT_EQ(LoadResource(0, res), 0);
    EXPECT_EQ(SizeofResource(module_, 0), 0u);
    // A nonzero handle that was not given out is refused just like 0.
    EXPECT_EQ(SizeofResource(module_, 0xFFF0), 0u);
    EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000)), 0);
    EXPECT_EQ(LockResource(0), nullptr);
    // `FreeResource` returns FALSE for success, so a null block has to give something else.
    EXPECT_NE(FreeResource(0), FALSE);
}

TEST_F(ResourceCalls, LoadStringCopiesAtMostSizeMinusOneBytesWithoutSplittingACharacter)
{
    struct Case {
        UINT id;
        int size;
        const char* expected;
    };
    // One byte of `size` goes to the NUL. With size 6 there is room for 5 bytes: two characters
    // take 4, the third would need 6, so 4 are copied. With size 8 "Tessera" fills all 7.
    const Case cases[] = {
        {1, 64, "Tessera Edit"},
        {1, 8, "Tessera"},
        {3, 64, "\x93\xfa\x96\x7b\x8c\xea"},  // 日本語
        {3, 4, "\x93\xfa"},                   // 3 bytes would cut 本 in half
        {3, 6, "\x93\xfa\x96\x7b"},
        {3, 1, ""},
        {4, 64, ""},   // present but empty
        {99, 64, ""},  // missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " in " + std::to_string(c.size));
        char buffer[64];
        // Leaves no NUL in the buffer, so a call that forgot to end the string could not pass the
        // comparison below.
        std::memset(buffer, 'x', sizeof buffer);
        // The result counts the bytes copied without the NUL, so it is 0 for an empty string and
        // for a missing one alike.
        EXPECT_EQ(LoadString(module_, c.id, buffer, c.size), static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
    }
    // With size 0 there is no room even for the NUL, so nothing may be written.
    char untouched = 'x';
    EXPECT_EQ(LoadString(module_, 1, &untouched, 0), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST(ResourceTableLookup, NamesIdsAndTypes)
{
    // The lookup is judged by which entry it returns, so all entries can share one dummy byte.
    static const BYTE data[1] = {0};
    // "\x82\x61" and "\x82\x41" differ only in a trail byte that looks like
    // 'a' and 'A': they are different characters and must not match.
    static const ts::ResourceEntry entries[] = {
        {RT_BITMAP, nullptr, 100, nullptr, data, 1},
        {RT_BITMAP, nullptr, 0, "Caret", data, 1},
        {0, "Video", 1000, nullptr, data, 1},
        {RT_DIALOG, nullptr, 0, "\x82\x61" "DLG", data, 1},
        {RT_CURSOR, nullptr, 0, "\x95\x5c", data, 1},  // 表: trail byte 0x5C
    };
    const ts::ResourceTable table{entries, std::size(entries)};
    struct Case {
        LPCSTR name;
        LPCSTR type;
        int expected;  // index, or -1
    };
    // Named entries have 0 in their id field, so a search for id 0, a null name or a bare "#" must
    // not land on "Caret". 0x5C and 0x7C differ in the same bit as 'A' and 'a', so folding case
    // byte by byte would wrongly match them as trail bytes.
    const Case cases[] = {
        {MAKEINTRESOURCE(100), MAKEINTRESOURCE(RT_BITMAP), 0},
        {"#100", "#2", 0},
        {MAKEINTRESOURCE(100), MAKEINTRESOURCE(RT_CURSOR), -1},
        {"CARET", MAKEINTRESOURCE(RT_BITMAP), 1},
        {"caret", MAKEINTRESOURCE(RT_BITMAP), 1},
        {"Care", MAKEINTRESOURCE(RT_BITMAP), -1},
        {"Carets", MAKEINTRESOURCE(RT_BITMAP), -1},
        {MAKEINTRESOURCE(1000), "VIDEO", 2},
        {MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000), -1},  // the type is named
        {"\x82\x61" "dlg", MAKEINTRESOURCE(RT_DIALOG), 3},
        {"\x82\x41" "DLG", MAKEINTRESOURCE(RT_DIALOG), -1},
        {"\x95\x5c", MAKEINTRESOURCE(RT_CURSOR), 4},
        {"\x95\x7c", MAKEINTRESOURCE(RT_CURSOR), -1},
        {MAKEINTRESOURCE(0), MAKEINTRESOURCE(RT_BITMAP), -1},
        {nullptr, MAKEINTRESOURCE(RT_BITMAP), -1},
        {"#", MAKEINTRESOURCE(RT_BITMAP), -1},
    };
    for (const Case& c : cases) {
        const ts::ResourceEntry* e = ts::kernel::FindInTable(table, c.name, c.type);
        // Compared by address, so an entry with equal contents at another index does not pass.
        const ts::ResourceEntry* want = c.expected < 0 ? nullptr : &entries[c.expected];
        EXPECT_EQ(e, want) << "case " << (&c - cases);
    }
    EXPECT_EQ(ts::kernel::FindInTable(ts::ResourceTable{nullptr, 0}, "CARET", MAKEINTRESOURCE(RT_BITMAP)), nullptr);
}
