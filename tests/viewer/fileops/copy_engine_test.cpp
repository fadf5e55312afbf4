// The copy engine step by step, over two drives C: and D: with a scripted
// next-pair procedure: copies and moves, the replace question, cancel and
// failures half-way, a file given as its own destination, and the errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/task_state.h"
#include "tests/support/temp_dir.h"
#include "viewer/fileops/copy_engine.h"

namespace {

namespace stdfs = std::filesystem;
using ts::fileops::CopyEngine;
using ts::fileops::Step;

// The pairs the procedure gives, then its answer when they run out.
std::vector<std::pair<std::string, std::string>> g_pairs;
// Index of the pair handed out next. Tests that build several engines set it back to 0, or the
// second engine would find the list used up.
std::size_t g_nextPair = 0;
// -1 ends the run normally with result 0; another value, such as 7, stops the engine and becomes
// its result.
std::int16_t g_endAnswer = -1;
std::vector<std::string> g_calls;  // "next" or "done SRC"

// The procedure under the engine's control: one call either fetches a pair or reports one as done.
// It is a plain function without a context argument, so its script and its log live in the globals
// above.
std::int16_t NextPair(std::int16_t request, LPSTR source, LPSTR destination)
{
    if (request == FILEPAIR_DONE) {
        g_calls.push_back(std::string("done ") + source);
        return 0;
    }
    g_calls.push_back("next");
    // The index stays put at the end, so a further request gets the same answer again.
    if (g_nextPair >= g_pairs.size()) return g_endAnswer;
    const auto& [s, d] = g_pairs[g_nextPair++];
    // lstrcpyn ends the string within FILEOPS_PATHSIZE bytes, so a long name is cut and cannot
    // overrun the engine's buffer.
    lstrcpyn(source, s.c_str(), FILEOPS_PATHSIZE);
    lstrcpyn(destination, d.c_str(), FILEOPS_PATHSIZE);
    return 0;
}

// Maps C: and D: to two directories below one temporary root, so the tests can name files the DOS
// way for the engine and check them through host paths. run() drives an engine to its end; tests
// that look at a state half-way call Tick themselves.
class CopyEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        root_ = dir_.path();
        stdfs::create_directories(root_ + "/c/pic");
        stdfs::create_directories(root_ + "/d");
        ASSERT_TRUE(ts::kernel::MapDrive('C', root_ + "/c"));
        ASSERT_TRUE(ts::kernel::MapDrive('D', root_ + "/d"));
        // The DOS current directory is kernel state that outlives a test, so it is reset before
        // and after each one.
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
        // The globals are shared by the tests of this process; a leftover pair or call would show
        // up in the next test's log.
        g_pairs.clear();
        g_nextPair = 0;
        g_endAnswer = -1;
        g_calls.clear();
    }
    void TearDown() override
    {
        // The drives go while the directory still exists; dir_ is removed later, when the fixture
        // is destroyed.
        ts::kernel::UnmapDrive('C');
        ts::kernel::UnmapDrive('D');
        ts::kernel::CurrentDosCwd() = ts::kernel::DosCwd{};
    }

    std::string host(const std::string& rel) const { return root_ + "/" + rel; }
    bool exists(const std::string& rel) const { return stdfs::exists(host(rel)); }
    // The names in a host directory.
    std::vector<std::string> names(const std::string& rel) const
    {
        std::vector<std::string> v;
        for (const auto& e : stdfs::directory_iterator(host(rel))) v.push_back(e.path().filename().string());
        // directory_iterator gives no particular order, so the names are sorted to compare with
        // fixed lists.
        std::sort(v.begin(), v.end());
        return v;
    }
    // Ticks until the engine finishes or asks; answers with `answers` in turn.
    std::int16_t run(CopyEngine& e, std::vector<bool> answers = {}, int* ticks = nullptr)
    {
        std::size_t asked = 0;
        Step step = Step::Busy;
        // The bound turns an engine that never finishes into the result -998 instead of a hanging
        // test.
        for (int n = 0; n < 1000; ++n) {
            if (ticks) ++*ticks;
            step = e.Tick();
            // A loop, not a single test, because Answer returns a step too and that may be the
            // next question.
            while (step == Step::AskReplace) {
                // More questions than answers: -999 marks a question the test did not expect.
                if (asked >= answers.size()) return -999;
                step = e.Answer(answers[asked++]);
            }
            if (step == Step::Finished) return e.Result();
        }
        return -998;
    }
    // Test data in which a misplaced block shows. i * 7 alone repeats every 256 bytes, so 16384
    // byte blocks would look alike; i / 251 shifts them, and the second block starts with 65 where
    // the first starts with 0.
    static std::string bytes(std::size_t n)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + i / 251);
        return s;
    }

    tstest::TempDir dir_{"ts_fileops_copy"};
    std::string root_;
    // The engine's transfer buffer, whose size sets the block: 40000 bytes go as 16384, 16384 and
    // 7232.
    std::vector<BYTE> buffer_ = std::vector<BYTE>(16384);
};

TEST_F(CopyEngineTest, CopiesInBlocksWithTheSourceDateAndReportsEachPair)
{
    const std::string big = bytes(40000), small = "tiny";
    dir_.Write("c/pic/big.bmp", big);
    dir_.Write("c/pic/small.jpg", small);
    // An empty file has no block to write, yet its destination must appear.
    dir_.Write("c/pic/empty.txt", "");
    ::utimensat(AT_FDCWD, host("c/pic/big.bmp").c_str(),
                std::array<timespec, 2>{timespec{1000000000, 0}, timespec{1000000000, 0}}.data(), 0);
    // The DOS names are upper case and the host files lower case: sources are found regardless of
    // case, while a new file takes its name as given, BIG.BMP.
    g_pairs = {{"C:\\PIC\\BIG.BMP", "D:\\BIG.BMP"}, {"C:\\PIC\\SMALL.JPG", "C:\\SMALL.JPG"},
               {"C:\\PIC\\EMPTY.TXT", "D:\\EMPTY.TXT"}};
    CopyEngine e(false, NextPair, buffer_);
    int ticks = 0;
    EXPECT_EQ(run(e, {}, &ticks), 0);
    EXPECT_EQ(dir_.Read("d/BIG.BMP"), big);
    EXPECT_EQ(dir_.Read("c/SMALL.JPG"), small);
    EXPECT_TRUE(exists("d/EMPTY.TXT"));
    EXPECT_EQ(dir_.Read("c/pic/big.bmp"), big); // a copy keeps its source
    // DOS keeps times to two seconds.
    struct stat st {};
    ASSERT_EQ(::stat(host("d/BIG.BMP").c_str(), &st), 0);
    EXPECT_LE(std::llabs(static_cast<long long>(st.st_mtime) - 1000000000LL), 2);
    // Done comes after its pair and before the next request. The last "next" is the one answered
    // with -1.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"next", "done C:\\PIC\\BIG.BMP", "next", "done C:\\PIC\\SMALL.JPG",
                                                 "next", "done C:\\PIC\\EMPTY.TXT", "next"}));
    // 40000 bytes are three 16 KB blocks, each a tick of its own.
    EXPECT_GE(ticks, 3 + 1 + 1);
    // names() lists the host directory itself, so a leftover work file under another name would be
    // seen too.
    EXPECT_EQ(names("d"), (std::vector<std::string>{"BIG.BMP", "EMPTY.TXT"}));  // no temporary left
}

// One engine handles both kinds of move in turn: the first pair stays on C:, the second goes from
// C: to D:.
TEST_F(CopyEngineTest, MoveOnOneDriveRenamesAndAcrossDrivesDeletesOnlyAfterTheCopy)
{
    const std::string data = bytes(20000);
    dir_.Write("c/pic/a.bmp", "same drive");
    dir_.Write("c/pic/b.bmp", data);
    struct stat before {};
    ASSERT_EQ(::stat(host("c/pic/a.bmp").c_str(), &before), 0);
    g_pairs = {{"C:\\PIC\\A.BMP", "C:\\A.BMP"}, {"C:\\PIC\\B.BMP", "D:\\B.BMP"}};
    CopyEngine e(true, NextPair, buffer_);

    // The first tick renames A at once.
    EXPECT_EQ(e.Tick(), Step::Busy);
    struct stat after {};
    ASSERT_EQ(::stat(host("c/A.BMP").c_str(), &after), 0);
    // The same inode number shows that the file was renamed and not copied and deleted.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(exists("c/pic/a.bmp"));
    // B goes to another drive: copied block by block, its source standing
    // and its destination absent until the copy is whole.
    for (int n = 0; n < 3 && !e.Finished(); ++n) {
        e.Tick();
        // 20000 bytes are two blocks, 16384 and 3616, so the copy can end within these three
        // ticks. The checks hold just while it is in progress.
        if (e.Transferring()) {
            EXPECT_TRUE(exists("c/pic/b.bmp"));
            EXPECT_FALSE(exists("d/B.BMP"));
        }
    }
    EXPECT_EQ(run(e), 0);
    EXPECT_EQ(dir_.Read("d/B.BMP"), data);
    EXPECT_FALSE(exists("c/pic/b.bmp"));
    EXPECT_EQ(names("d"), (std::vector<std::string>{"B.BMP"}));
}

TEST_F(CopyEngineTest, ExistingDestinationIsReplacedOnYesAndKeptOnNo)
{
    struct Case {
        bool move;
        bool yes;
        const char* dest;  // DOS name and its host path below the root
        const char* destHost;
    };
    // The rows to D: go through a copy, the move to C: through a rename. The last row names the
    // existing X.BMP in lower case, which must raise the question all the same.
    const Case cases[] = {
        {false, true, "D:\\X.BMP", "d/X.BMP"}, {false, false, "D:\\X.BMP", "d/X.BMP"},
        {true, true, "D:\\X.BMP", "d/X.BMP"},  {true, false, "D:\\X.BMP", "d/X.BMP"},
        {true, true, "C:\\X.BMP", "c/X.BMP"},  {false, true, "c:\\x.bmp", "c/X.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move ? "move " : "copy ") + (c.yes ? "yes " : "no ") + c.dest);
        // Both files are written anew for a case, since the one before may have moved the source
        // or replaced the destination.
        dir_.Write("c/pic/x.bmp", "new picture");
        dir_.Write(c.destHost, "old picture");
        g_pairs = {{"C:\\PIC\\X.BMP", c.dest}};
        g_nextPair = 0;
        // Cleared so that the count below belongs to this case: next, done, next after a yes, and
        // next, next after a no.
        g_calls.clear();
        CopyEngine e(c.move, NextPair, buffer_);
        EXPECT_EQ(e.Tick(), Step::AskReplace);
        // run() ticks before it answers, so this also relies on Tick returning AskReplace again
        // while the question is open.
        EXPECT_EQ(run(e, {c.yes}), 0);
        EXPECT_EQ(dir_.Read(c.destHost), c.yes ? "new picture" : "old picture");
        // The source goes only when a move was answered with yes; a no leaves it in place.
        EXPECT_EQ(exists("c/pic/x.bmp"), !(c.move && c.yes));
        // No is not a handled pair.
        EXPECT_EQ(g_calls.size(), c.yes ? 3u : 2u);
        // After a completed move the source is already gone; remove then just returns false.
        stdfs::remove(host("c/pic/x.bmp"));
        stdfs::remove(host(c.destHost));
    }
    EXPECT_TRUE(names("d").empty());
}

// Even a yes to the question must not override the read-only state, whether the engine would
// replace by copying or by renaming.
TEST_F(CopyEngineTest, AReadOnlyDestinationIsNeverReplaced)
{
    for (bool move : {false, true}) {
        for (const char* dest : {"D:\\RO.BMP", "C:\\RO.BMP"}) { // across drives and on one
            SCOPED_TRACE(std::string(move ? "move " : "copy ") + dest);
            const std::string destHost = dest[0] == 'D' ? "d/RO.BMP" : "c/RO.BMP";
            dir_.Write("c/pic/x.bmp", "new picture");
            dir_.Write(destHost, "kept");
            // Without write permission on the host the file counts as read-only for DOS.
            ASSERT_EQ(::chmod(host(destHost).c_str(), 0444), 0);
            g_pairs = {{"C:\\PIC\\X.BMP", dest}};
            g_nextPair = 0;
            CopyEngine e(move, NextPair, buffer_);
            EXPECT_EQ(e.Tick(), Step::AskReplace);
            // The question is still asked; the refusal comes after the yes, as the engine's
            // result.
            EXPECT_EQ(run(e, {true}), DOSERR_ACCESS_DENIED);
            EXPECT_EQ(dir_.Read(destHost), "kept");
            EXPECT_EQ(dir_.Read("c/pic/x.bmp"), "new picture");
            struct stat st {};
            ASSERT_EQ(::stat(host(destHost).c_str(), &st), 0);
            // The mode must be unchanged too: an engine that made the file writable to try the
            // replacement would be caught here.
            EXPECT_EQ(st.st_mode & 0777, 0444u);
            ::chmod(host(destHost).c_str(), 0644);
            stdfs::remove(host(destHost));
        }
    }
    EXPECT_TRUE(names("d").empty());
    // Neither directory holds a leftover work file, and the source of the failed moves is still
    // there.
    EXPECT_EQ(names("c/pic"), std::vector<std::string>{"x.bmp"});
}

TEST_F(CopyEngineTest, CancelHalfWayLeavesNoPartialFileAndKeepsAReplacedOne)
{
    // 50000 bytes need four blocks, so the copy is far from done after one. The files are written
    // once, because no case may change them.
    const std::string data = bytes(50000);
    dir_.Write("c/pic/big.bmp", data);
    dir_.Write("d/OLD.BMP", "old picture");
    for (bool replacing : {false, true}) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::string(move ? "move" : "copy") + (replacing ? " over a file" : ""));
            g_pairs = {{"C:\\PIC\\BIG.BMP", replacing ? "D:\\OLD.BMP" : "D:\\NEW.BMP"}};
            g_nextPair = 0;
            CopyEngine e(move, NextPair, buffer_);
            // This tick opens the pair. With an existing destination it stops at the question,
            // which has to be answered before data flows.
            Step s = e.Tick();
            if (replacing) {
                ASSERT_EQ(s, Step::AskReplace);
                e.Answer(true);
            }
            e.Tick();  // one block written
            ASSERT_TRUE(e.Transferring());
            e.Cancel();
            // The result stands as soon as Cancel returns, with no further tick.
            EXPECT_EQ(e.Result(), 100);
            EXPECT_EQ(dir_.Read("c/pic/big.bmp"), data);
            // Neither NEW.BMP nor a work file may remain, whichever name the copy was going to.
            EXPECT_EQ(names("d"), std::vector<std::string>{"OLD.BMP"});
            EXPECT_EQ(dir_.Read("d/OLD.BMP"), "old picture");
        }
    }
}

TEST_F(CopyEngineTest, SourceThatShrinksHalfWayEndsWith111AndKeepsTheOldDestination)
{
    dir_.Write("c/pic/big.bmp", bytes(50000));
    dir_.Write("d/OLD.BMP", "old picture");
    g_pairs = {{"C:\\PIC\\BIG.BMP", "D:\\OLD.BMP"}};
    CopyEngine e(true, NextPair, buffer_);
    ASSERT_EQ(e.Tick(), Step::AskReplace);
    e.Answer(true);
    e.Tick();
    // The cut falls between two blocks: 16384 bytes are across, and the source now ends at 20000
    // instead of the 50000 it had when the copy began.
    stdfs::resize_file(host("c/pic/big.bmp"), 20000);
    EXPECT_EQ(run(e), 111);
    // The old file survives even though its replacement was agreed to, so it cannot have been
    // given up before the new one was whole.
    EXPECT_EQ(dir_.Read("d/OLD.BMP"), "old picture");
    EXPECT_EQ(names("d"), std::vector<std::string>{"OLD.BMP"});
    EXPECT_TRUE(exists("c/pic/big.bmp"));  // a failed move keeps its source
}

TEST_F(CopyEngineTest, FullDiskHalfWayEndsWith111AndKeepsTheOldDestination)
{
    dir_.Write("c/pic/big.bmp", bytes(50000));
    dir_.Write("d/OLD.BMP", "old picture");
    // Room for the first 16384 byte block but not for a second, which would make 32768; the
    // failure thus comes in the middle of the copy.
    ts::kernel::SetDriveFreeBytes('D', 30000);
    g_pairs = {{"C:\\PIC\\BIG.BMP", "D:\\OLD.BMP"}};
    CopyEngine e(false, NextPair, buffer_);
    EXPECT_EQ(run(e, {true}), 111);
    // TearDown does not lift this limit, so it is cleared here. The check above is an EXPECT and
    // lets the test reach this line when it fails.
    ts::kernel::ClearDriveFreeBytes('D');
    EXPECT_EQ(dir_.Read("d/OLD.BMP"), "old picture");
    EXPECT_EQ(names("d"), std::vector<std::string>{"OLD.BMP"});
}

TEST_F(CopyEngineTest, MovedSourceThatCannotBeDeletedEndsWithItsErrorAfterACompleteCopy)
{
    dir_.Write("c/pic/ro.bmp", "read only");
    // Read-only still allows reading, so the copy succeeds and the delete that completes the move
    // is what fails.
    ASSERT_EQ(::chmod(host("c/pic/ro.bmp").c_str(), 0444), 0);
    g_pairs = {{"C:\\PIC\\RO.BMP", "D:\\RO.BMP"}};
    CopyEngine e(true, NextPair, buffer_);
    EXPECT_EQ(run(e), DOSERR_ACCESS_DENIED);
    EXPECT_EQ(dir_.Read("d/RO.BMP"), "read only");
    EXPECT_EQ(dir_.Read("c/pic/ro.bmp"), "read only");
    // The single request also shows that the engine stops at the error and does not ask for
    // another pair.
    EXPECT_EQ(g_calls, std::vector<std::string>{"next"});  // not reported as moved
}

TEST_F(CopyEngineTest, AFileGivenAsItsOwnDestinationIsLeftAlone)
{
    dir_.Write("c/pic/self.bmp", "precious");
    for (bool move : {false, true}) {
        // The same name, another case, and a detour through "..": a plain comparison of the
        // strings would miss the last two.
        for (const char* dest : {"C:\\PIC\\SELF.BMP", "c:\\pic\\self.bmp", "C:\\PIC\\..\\PIC\\SELF.BMP"}) {
            SCOPED_TRACE(dest);
            g_pairs = {{"C:\\PIC\\SELF.BMP", dest}};
            g_nextPair = 0;
            g_calls.clear();
            CopyEngine e(move, NextPair, buffer_);
            // run() has no answers here, so a replace question would give -999. The pair is
            // skipped without asking.
            EXPECT_EQ(run(e), 0);
            EXPECT_EQ(dir_.Read("c/pic/self.bmp"), "precious");
            // Unlike a pair refused with no, this one is reported as done.
            EXPECT_EQ(g_calls, (std::vector<std::string>{"next", "done C:\\PIC\\SELF.BMP", "next"}));
        }
    }
    EXPECT_EQ(names("c/pic"), std::vector<std::string>{"self.bmp"});
}

TEST_F(CopyEngineTest, FailuresEndWithTheirCodes)
{
    dir_.Write("c/pic/a.bmp", "a");
    struct Case {
        const char* name;
        bool move;
        const char* source;
        const char* dest;
        std::int16_t endAnswer;
        std::int16_t result;
    };
    // A missing source gives 2 on each path. A missing directory depends on the path: the copy to
    // D: ends with 111, the rename on C: with 3, the DOS code for path not found.
    const Case cases[] = {
        {"copy of a missing source", false, "C:\\PIC\\NONE.BMP", "D:\\NONE.BMP", -1, 2},
        {"move of a missing source", true, "C:\\PIC\\NONE.BMP", "C:\\NONE.BMP", -1, 2},
        {"move across drives of a missing source", true, "C:\\PIC\\NONE.BMP", "D:\\NONE.BMP", -1, 2},
        {"copy into a missing directory", false, "C:\\PIC\\A.BMP", "D:\\NODIR\\A.BMP", -1, 111},
        {"move into a missing directory", true, "C:\\PIC\\A.BMP", "C:\\NODIR\\A.BMP", -1, 3},
        {"the procedure stops the copy", false, nullptr, nullptr, 7, 7},
        {"no files at all", false, nullptr, nullptr, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_pairs.clear();
        // Without a source the list stays empty, and the first request already gets endAnswer.
        if (c.source) g_pairs.push_back({c.source, c.dest});
        g_nextPair = 0;
        g_endAnswer = c.endAnswer;
        CopyEngine e(c.move, NextPair, buffer_);
        EXPECT_EQ(run(e), c.result);
        // The file has to survive the failed moves as well, so one copy of it serves the whole
        // table.
        EXPECT_EQ(dir_.Read("c/pic/a.bmp"), "a");
    }
    EXPECT_TRUE(names("d").empty());
}

} // namespace
