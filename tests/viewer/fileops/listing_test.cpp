// What the directory and name dialogs list: the patterns of the checked
// types, the files and subdirectories of the current directory, and the
// drive table with its icon kinds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"
#include "viewer/fileops/drive_table.h"
#include "viewer/fileops/file_types.h"

namespace {

namespace stdfs = std::filesystem;
using namespace ts::fileops;
using Names = std::vector<std::string>;

TEST(FileTypes, CheckedTypesGiveTheirPatterns)
{
    struct Case {
        const char* name;
        std::vector<FILEEXT> list;  // without the null end
        Names patterns;
    };
    // Bit 0 alone decides: flag 2 leaves "jpg" out because 2 & 1 is 0, while 3 & 1 is 1 and brings
    // "*.bmp" in. "jpg" and "JPG" differ only in case, so the pair yields one pattern, spelled as
    // the first entry.
    const std::vector<Case> cases = {
        {"only the checked types", {{1, "jpg"}, {0, "bmp"}, {1, "tif"}}, {"*.jpg", "*.tif"}},
        {"a checked star lists everything", {{0, "jpg"}, {1, "*"}}, {"*.*"}},
        {"a star among checked types wins", {{1, "jpg"}, {1, "*"}}, {"*.*"}},
        {"nothing checked lists everything", {{0, "jpg"}, {0, "*"}}, {"*.*"}},
        {"an empty list lists everything", {}, {"*.*"}},
        {"a type listed twice is searched once", {{1, "jpg"}, {1, "JPG"}}, {"*.jpg"}},
        {"only bit 0 checks", {{2, "jpg"}, {3, "bmp"}}, {"*.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FILEEXT> list = c.list;
        // The end entry carries the checked bit on purpose: the list ends at the null text, so a
        // reader going by flags alone would take it for one more type.
        list.push_back({1, nullptr});
        EXPECT_EQ(CheckedPatterns(ListEntries(list.data())), c.patterns);
    }
}

TEST(FileTypes, WithoutAListTheLibrarysOwnStarIsChecked)
{
    const std::vector<FILEEXT*> entries = ListEntries(nullptr);
    // This must be an ASSERT, since the next lines index entries[0].
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->lpExt, "*");
    EXPECT_EQ(entries[0]->wFlags & FILEEXT_CHECKED, FILEEXT_CHECKED);
}

class Listing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        for (const char* d : {"c/pic/SUB1", "c/pic/Sub2.d", "d", "e"}) stdfs::create_directories(root_ + "/" + d);
        // The near misses matter here: "d.jpeg" has a longer extension, "jpg" has no dot, and
        // "e.JPG.bmp" has .JPG only in the middle.
        for (const char* f : {"c/pic/a.jpg", "c/pic/B.JPG", "c/pic/c.bmp", "c/pic/d.jpeg", "c/pic/jpg", "c/pic/e.JPG.bmp"})
            std::ofstream(root_ + "/" + f) << "x";
        // With c as the root of C:, the host directory c/pic is reached as C:\PIC, so the drive
        // must be mapped before the directory change below.
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_ + "/c"));
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
        // DOS drives count from 1 for A, so 3 is C.
        ASSERT_EQ(DosSetDrive(3), 0);
        ASSERT_EQ(DosChDir("C:\\PIC"), 0);
    }
    void TearDown() override
    {
        // Drive mappings and the DOS working directory outlive a test, so both are reset here,
        // while dir_ still exists.
        for (char l = 'A'; l <= 'Z'; ++l) ts::kernel::UnmapDrive(l);
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    tstest::TempDir dir_{"ts_fileops_list"};
    std::string root_;
};

TEST_F(Listing, FilesEndInADotAndTheExtensionWithoutRegardToCase)
{
    EXPECT_EQ(ListFiles({"*.jpg"}), (Names{"a.jpg", "B.JPG"}));
    EXPECT_EQ(ListFiles({"*.jpg", "*.bmp"}), (Names{"a.jpg", "B.JPG", "c.bmp", "e.JPG.bmp"}));
    // Directories never appear among the files; each file once.
    EXPECT_EQ(ListFiles({"*.*", "*.jpg"}), (Names{"a.jpg", "B.JPG", "c.bmp", "d.jpeg", "e.JPG.bmp", "jpg"}));
}

TEST_F(Listing, SubdirectoriesComeWithoutDotEntries)
{
    EXPECT_EQ(ListSubdirectories(), (Names{"SUB1", "Sub2.d"}));
    ASSERT_EQ(DosChDir("C:\\PIC\\SUB1"), 0);
    EXPECT_TRUE(ListSubdirectories().empty());
}

TEST_F(Listing, DriveTableGivesEachMappedDriveItsIconKind)
{
    // SetUp mapped C, so the table starts empty and its size counts just the four drives below.
    for (char l = 'A'; l <= 'Z'; ++l) ts::kernel::UnmapDrive(l);
    ASSERT_TRUE(ts::kernel::MapDrive('A', root_ + "/d", DRIVE_REMOVABLE));
    ASSERT_TRUE(ts::kernel::MapDrive('C', root_ + "/c"));
    ASSERT_TRUE(ts::kernel::MapDrive('N', root_ + "/d"));
    ts::kernel::SetDriveType('N', DRIVE_REMOTE, true);
    ASSERT_TRUE(ts::kernel::MapDrive('Q', root_ + "/e"));
    ts::kernel::SetDriveType('Q', DRIVE_REMOTE, false);  // a CD-ROM: no connection name
    const std::vector<DriveEntry> table = ReadDriveTable();
    ASSERT_EQ(table.size(), 4u);
    // Remote drives split on the last SetDriveType argument: N with true is a network drive, Q
    // with false is unconnected. Letters come back in lower case, in alphabetical order.
    const std::pair<char, int> expected[] = {
        {'a', kDriveRemovable}, {'c', kDriveFixed}, {'n', kDriveNetwork}, {'q', kDriveUnconnected}};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].letter, expected[i].first) << i;
        EXPECT_EQ(table[i].kind, expected[i].second) << i;
    }
}

} // namespace
