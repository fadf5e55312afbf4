// One store for the whole session: a second program started by the first
// reads the first one's picture by handle, as the crop hand-over does, and
// is refused once the picture is gone or the region leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "tests/viewer/app/imgstore/store_pattern.h"
#include "viewer/app/imgstore/image_store.h"

namespace {

class StoreTasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SessionOptions o;
        o.programDir = TS_STORE_TASK_DIR;
        ASSERT_TRUE(ts::kernel::StartSession(o));
        // The test holds the store too, as a still-running first viewer
        // would: its handles stay the session's while programs come and go.
        store_ = LoadLibrary("img.dll");
        ASSERT_GE(store_, 32);
        lib_ = LoadLibrary("STORETASK");
        ASSERT_GE(lib_, 32);
        log_ = ts::ProcAs<std::vector<std::string>* (*)()>(GetProcAddress(lib_, "tsStoreTaskLog"))();
        log_->clear();
    }
    void TearDown() override
    {
        for (HTASK t : ts::kernel::Tasks()) PostAppMessage(t, 0x7FFF, 0, 0);
        ts::kernel::RunUntilIdle();
        EXPECT_EQ(ts::kernel::LiveTaskCount(), 0);
        FreeLibrary(lib_);
        FreeLibrary(store_);
        ts::kernel::EndSession();
    }
    HINSTANCE lib_ = 0, store_ = 0;
    std::vector<std::string>* log_ = nullptr;
};

// The region's pixels as PixelAt gives them.
std::string Region(int x, int y, int w, int h)
{
    std::string s;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            BYTE p[3];
            store_test::PixelAt(x + i, y + j, p);
            s.append(reinterpret_cast<const char*>(p), 3);
        }
    return s;
}

TEST_F(StoreTasks, ASecondProgramReadsTheFirstOnesPictureByHandle)
{
    ASSERT_GE(ts::kernel::StartProgram("storetask.exe make 300 250 40 30 120 90", SW_SHOWNORMAL), 32u);
    ts::kernel::RunUntilIdle();
    ASSERT_EQ(log_->size(), 3u);
    EXPECT_EQ((*log_)[0], "resize 0");
    EXPECT_TRUE((*log_)[1] == Region(40, 30, 120, 90)) << "the second program saw other pixels";
    EXPECT_EQ((*log_)[2], "started 1");
}

TEST_F(StoreTasks, AHandOverOfAGonePictureOrAnOutsideRegionIsRefused)
{
    // Picture 0 no longer exists once its maker has quit.
    ASSERT_GE(ts::kernel::StartProgram("storetask.exe make 50 40 0 0 10 10", SW_SHOWNORMAL), 32u);
    for (HTASK t : ts::kernel::Tasks()) PostAppMessage(t, 0x7FFF, 0, 0);
    ts::kernel::RunUntilIdle();
    log_->clear();
    ASSERT_GE(ts::kernel::StartProgram("storetask.exe /0,0,0,10,10", SW_SHOWNORMAL), 32u);
    ts::kernel::RunUntilIdle();
    ASSERT_EQ(log_->size(), 1u);
    EXPECT_EQ((*log_)[0], "resize " + std::to_string(IMAGE_BAD_ARGUMENT));

    // A region reaching past the picture's edge.
    log_->clear();
    ASSERT_GE(ts::kernel::StartProgram("storetask.exe make 50 40 45 0 10 10", SW_SHOWNORMAL), 32u);
    ts::kernel::RunUntilIdle();
    ASSERT_EQ(log_->size(), 2u);
    EXPECT_EQ((*log_)[0], "resize " + std::to_string(IMAGE_BAD_ARGUMENT));
}

} // namespace
