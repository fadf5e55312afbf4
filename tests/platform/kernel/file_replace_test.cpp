// Replacing a file by a new copy, the one way every program saves: refusals
// before any work, temporary names of the caller's own scheme made beside the
// target, the commit that keeps the old file until the new one is whole, and
// the drive's free-space accounting through it all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/file.h"
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"

namespace {

namespace stdfs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        stdfs::create_directories(root_ + "/c/PIC");
        stdfs::create_directories(root_ + "/d");
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_ + "/c"));
        ASSERT_TRUE(ts::kernel::MapDrive('D', root_ + "/d"));
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
    }
    void TearDown() override
    {
        ts::kernel::ClearDriveFreeBytes('C');
        ts::kernel::UnmapDrive('C');
        ts::kernel::UnmapDrive('D');
    }
    // Writes `content` as the new `target` the documented way; 0 or the
    // first DOS error.
    static int save(const std::string& target, const std::string& content)
    {
        if (int e = ts::kernel::CheckReplaceable(target)) return e;
        std::string temp;
        const HFILE h = ts::kernel::CreateTemporaryBeside(target, Numbered, temp);
        if (h == HFILE_ERROR) return -1;
        const auto n = static_cast<LONG>(content.size());
        const bool written = _hwrite(h, content.data(), n) == n;
        _lclose(h);
        if (!written) {
            ts::kernel::DiscardTemporary(temp);
            return -2;
        }
        return ts::kernel::CommitReplacement(temp, target);
    }
    static std::string Numbered(const std::string&, int attempt)
    {
        if (attempt >= 3) return {};
        return "~SAVE" + std::to_string(attempt) + ".TMP";
    }
    tstest::TempDir dir_{"ts_file_replace"};
    std::string root_;
};

TEST_F(FileReplaceTest, WhatCannotBeReplacedIsRefusedBeforeAnyWork)
{
    dir_.Write("c/PIC/photo.bmp", "OLD");
    dir_.Write("c/PIC/locked.bmp", "RO");
    ::chmod((root_ + "/c/PIC/locked.bmp").c_str(), 0444);
    stdfs::create_directories(root_ + "/c/PIC/folder.bmp");
    ASSERT_EQ(::mkfifo((root_ + "/c/PIC/pipe.bmp").c_str(), 0600), 0);
    stdfs::create_directories(root_ + "/c/SHUT");
    dir_.Write("c/SHUT/photo.bmp", "OLD");
    ::chmod((root_ + "/c/SHUT").c_str(), 0555);
    struct Case {
        const char* target;
        int result;
    } cases[] = {
        {"C:\\PIC\\PHOTO.BMP", 0},
        {"C:\\PIC\\NEW.BMP", 0},
        {"C:\\PIC\\LOCKED.BMP", DOSERR_ACCESS_DENIED},
        {"C:\\PIC\\FOLDER.BMP", DOSERR_ACCESS_DENIED},
        {"C:\\PIC\\PIPE.BMP", DOSERR_ACCESS_DENIED},
        {"C:\\", DOSERR_ACCESS_DENIED},
        {"C:\\NONE\\NEW.BMP", DOSERR_PATH_NOT_FOUND},
        // A read-only folder: neither its files nor new ones.
        {"C:\\SHUT\\PHOTO.BMP", DOSERR_ACCESS_DENIED},
        {"C:\\SHUT\\NEW.BMP", DOSERR_ACCESS_DENIED},
        {"Q:\\NEW.BMP", DOSERR_INVALID_DRIVE},
    };
    for (const Case& c : cases) EXPECT_EQ(ts::kernel::CheckReplaceable(c.target), c.result) << c.target;
    EXPECT_EQ(save("C:\\PIC\\LOCKED.BMP", "NEW"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dir_.Read("c/PIC/locked.bmp"), "RO");
    struct stat st {};
    ASSERT_EQ(::stat((root_ + "/c/PIC/locked.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u); // still read-only
    EXPECT_EQ(save("C:\\SHUT\\PHOTO.BMP", "NEW"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dir_.Read("c/SHUT/photo.bmp"), "OLD");
    EXPECT_EQ(dir_.Files("c/SHUT"), std::vector<std::string>{"photo.bmp"});
    ::chmod((root_ + "/c/SHUT").c_str(), 0755);
}

TEST_F(FileReplaceTest, TheCopyTakesTheTargetsPlaceAndItsPermissions)
{
    dir_.Write("c/PIC/photo.bmp", "OLD");
    ::chmod((root_ + "/c/PIC/photo.bmp").c_str(), 0640);
    EXPECT_EQ(save("C:\\PIC\\PHOTO.BMP", "NEW"), 0);
    EXPECT_EQ(dir_.Read("c/PIC/photo.bmp"), "NEW");
    struct stat st {};
    ASSERT_EQ(::stat((root_ + "/c/PIC/photo.bmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A new file takes the name as written.
    EXPECT_EQ(save("C:\\PIC\\Fresh.bmp", "F"), 0);
    EXPECT_EQ(dir_.Files("c/PIC"), (std::vector<std::string>{"Fresh.bmp", "photo.bmp"}));
}

TEST_F(FileReplaceTest, TemporaryNamesAreTheCallersAndNeverAnExistingFile)
{
    dir_.Write("d/~SAVE0.TMP", "someone's");
    std::string temp;
    HFILE h = ts::kernel::CreateTemporaryBeside("D:\\OUT.BMP", Numbered, temp);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(temp, "D:\\~SAVE1.TMP");
    _lclose(h);
    EXPECT_EQ(dir_.Read("d/~SAVE0.TMP"), "someone's");
    dir_.Write("d/~SAVE2.TMP", "x");
    // The namer gives up after three names, all taken now.
    EXPECT_EQ(ts::kernel::CreateTemporaryBeside("D:\\OUT.BMP", Numbered, temp), HFILE_ERROR);
    ts::kernel::DiscardTemporary("D:\\~SAVE1.TMP");
    EXPECT_EQ(dir_.Files("d"), (std::vector<std::string>{"~SAVE0.TMP", "~SAVE2.TMP"}));
}

TEST_F(FileReplaceTest, AFullDriveKeepsTheOldFileAndItsRoom)
{
    dir_.Write("c/PIC/photo.bmp", "OLD");
    ts::kernel::SetDriveFreeBytes('C', 2);
    EXPECT_EQ(save("C:\\PIC\\PHOTO.BMP", "NEWER"), -2);
    EXPECT_EQ(dir_.Read("c/PIC/photo.bmp"), "OLD");
    EXPECT_EQ(dir_.Files("c/PIC"), (std::vector<std::string>{"photo.bmp"}));
    // The failed copy's two bytes came back: a two-byte copy fits, and the
    // old file's three bytes come back when it replaces it.
    EXPECT_EQ(save("C:\\PIC\\PHOTO.BMP", "NE"), 0);
    EXPECT_EQ(dir_.Read("c/PIC/photo.bmp"), "NE");
    EXPECT_EQ(save("C:\\PIC\\PHOTO.BMP", "NEW"), 0);
    EXPECT_EQ(save("C:\\PIC\\PHOTO.BMP", "NEWER"), -2);
}

TEST_F(FileReplaceTest, ACommitThatFailsDeletesTheTemporary)
{
    dir_.Write("c/PIC/photo.bmp", "OLD");
    std::string temp;
    const HFILE h = ts::kernel::CreateTemporaryBeside("C:\\PIC\\PHOTO.BMP", Numbered, temp);
    ASSERT_NE(h, HFILE_ERROR);
    _lclose(h);
    // Locked after the check, before the commit.
    ::chmod((root_ + "/c/PIC/photo.bmp").c_str(), 0444);
    EXPECT_EQ(ts::kernel::CommitReplacement(temp, "C:\\PIC\\PHOTO.BMP"), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dir_.Read("c/PIC/photo.bmp"), "OLD");
    EXPECT_EQ(dir_.Files("c/PIC"), (std::vector<std::string>{"photo.bmp"}));
}

} // namespace
