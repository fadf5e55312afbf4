/*
 * Runs small programs as cooperative tasks of an in-process kernel and checks exactly when control
 * passes between them. The fixture opens a session and installs one handler for sent messages; the
 * handler notes which task it runs on, while the loaded program writes its own steps to a log
 * string that the tests fetch through an exported function. A test starts programs, posts or sends
 * messages, and calls RunUntilIdle to let waiting tasks go on. Records and log outlive a single
 * test, so they are cleared once the session is up. Tasks must have ended before the session is
 * closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

struct Served {
    UINT message;
    HTASK onTask;
};
std::vector<Served> served;
HTASK spawnedFrom = 0;
// Copied inside the handler at the moment WinExec returns. The child writes more to the log later,
// so the final log could not show how far it had come by then.
std::string logAtWinExecReturn;

std::string* programLog();

// Sent messages land here, on the receiving task's thread.
LRESULT handler(const MSG& m)
{
    // Recorded before the switch, so nested sends are listed in order of arrival: 0x0401 stands
    // before 0x0402 although 0x0402 finishes first.
    served.push_back({m.message, GetCurrentTask()});
    switch (m.message) {
    case 0x0400: return 5;
    case 0x0401: {  // from the "sendback" task, which now waits for us
        MSG back{};
        back.message = 0x0402;
        // wParam carries the handle of the task to ask back. This call enters the handler again,
        // on that task, before it returns here, and the inner call appends to `served`; no
        // reference into that vector may be held across it.
        LRESULT r = ts::kernel::SendTaskMessage(static_cast<HTASK>(m.wParam), back);
        return r + 1;
    }
    case 0x0402: return 9;
    case 0x0404:  // report the inherited directory, then change it here only
        ts::kernel::CurrentDosCwd().dir[2] += "-SEEN";
        // The length brings the task's own directory back to the test, which runs outside the task
        // and sees a different one.
        return static_cast<LRESULT>(ts::kernel::CurrentDosCwd().dir[2].size());
    case 0x0403:
        spawnedFrom = GetCurrentTask();
        WinExec("kprog.exe child", SW_SHOWNORMAL);
        logAtWinExecReturn = *programLog();
        return 0;
    }
    return 0;
}

std::string* programLog()
{
    // Loaded on the first call, which SetUp makes after StartSession. Later tests reuse the same
    // handle.
    static HINSTANCE h = LoadLibrary("KPROG");
    auto get = ts::ProcAs<std::string* (*)()>(GetProcAddress(h, "tsTestProgramLog"));
    return get();
}

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SessionOptions o;
        o.programDir = TS_KERNEL_TEST_MODULES;
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(ts::kernel::StartSession(o));
        ts::kernel::SetSentMessageHandler(handler);
        served.clear();
        programLog()->clear();
    }
    void TearDown() override
    {
        // 0x7FFF is the message on which the echo program ends. Posting just queues it; the tasks
        // act on it in RunUntilIdle, which therefore has to come before the count of live tasks.
        for (HTASK t : ts::kernel::Tasks()) PostAppMessage(t, 0x7FFF, 0, 0);
        ts::kernel::RunUntilIdle();
        EXPECT_EQ(ts::kernel::LiveTaskCount(), 0);
        ts::kernel::EndSession();
    }
    // StartProgram returns an instance, while posting and sending need a task handle. The result
    // is 0 when no live task has that instance, for example because the program has already ended.
    static HTASK taskOf(UINT instance)
    {
        for (HTASK t : ts::kernel::Tasks())
            if (ts::kernel::TaskInstance(t) == instance) return t;
        return 0;
    }
};

} // namespace

TEST_F(Scheduler, StartProgramReturnsAtTheFirstYield)
{
    UINT inst = ts::kernel::StartProgram("KPROG.EXE child", SW_SHOWNORMAL);
    // Values below 32 are error codes, as with WinExec; the missing program below gives 2, file
    // not found.
    ASSERT_GE(inst, 32);
    EXPECT_EQ(*programLog(), "child-start;");
    EXPECT_TRUE(ts::kernel::RunUntilIdle());
    EXPECT_EQ(*programLog(), "child-start;child-after-yield;");
    EXPECT_EQ(ts::kernel::LiveTaskCount(), 0);
    EXPECT_EQ(ts::kernel::StartProgram("NOSUCH.EXE", SW_SHOWNORMAL), 2u);
}

TEST_F(Scheduler, PostedAndSentMessagesReachTheTask)
{
    HTASK echo = taskOf(ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL));
    ASSERT_NE(echo, 0);
    EXPECT_TRUE(PostAppMessage(echo, 0x0500, 1, 2));
    // The message is still pending: posting does not switch to the receiver.
    EXPECT_TRUE(ts::kernel::TaskHasPostedMessages(echo));

    MSG m{};
    m.message = 0x0400;
    // A send needs no RunUntilIdle: the handler runs during the call and its 5 comes back as the
    // result.
    EXPECT_EQ(ts::kernel::SendTaskMessage(echo, m), 5);
    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].onTask, echo);  // served on the receiver's thread

    PostAppMessage(echo, 0x7FFF, 0, 0);
    ts::kernel::RunUntilIdle();
    EXPECT_EQ(*programLog(), "echo;echo-end;");
    EXPECT_FALSE(IsTask(echo));
}

TEST_F(Scheduler, ASendToTheWaitingSenderIsAnsweredMeanwhile)
{
    HTASK echo = taskOf(ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL));
    HTASK sender = taskOf(ts::kernel::StartProgram("kprog sendback", SW_SHOWNORMAL));
    ASSERT_NE(echo, 0);
    ASSERT_NE(sender, 0);
    PostAppMessage(sender, 0x0500, echo, 0);  // "send your question to echo"
    EXPECT_TRUE(ts::kernel::RunUntilIdle());
    // sender -> echo (0x0401); echo -> sender (0x0402) while sender waits; 9 + 1.
    ASSERT_EQ(served.size(), 2u);
    EXPECT_EQ(served[0].message, 0x0401);
    EXPECT_EQ(served[0].onTask, echo);
    EXPECT_EQ(served[1].message, 0x0402);
    EXPECT_EQ(served[1].onTask, sender);
    EXPECT_NE(programLog()->find("sendback-got-10;"), std::string::npos);
}

TEST_F(Scheduler, WinExecFromATaskReturnsAfterTheChildsFirstYield)
{
    HTASK echo = taskOf(ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL));
    MSG m{};
    m.message = 0x0403;
    ts::kernel::SendTaskMessage(echo, m);
    EXPECT_EQ(spawnedFrom, echo);
    // The child's first entry is there and "child-after-yield;" is not, so WinExec came back at
    // the child's yield and not at its end.
    EXPECT_EQ(logAtWinExecReturn, "echo;child-start;");
    ts::kernel::RunUntilIdle();
    EXPECT_NE(programLog()->find("child-after-yield;"), std::string::npos);
    ASSERT_FALSE(ts::kernel::ProgramStartLog().empty());
    EXPECT_EQ(ts::kernel::ProgramStartLog().back().cmdLine, "kprog.exe child");
}

TEST_F(Scheduler, ASecondInstanceSeesItsPredecessor)
{
    ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL);
    ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL);
    // Both instances have to be alive at once for the second to log "echo2;". They are, since
    // neither has been told to end.
    EXPECT_EQ(*programLog(), "echo;echo2;");
}

TEST_F(Scheduler, EachTaskHasItsOwnCurrentDirectory)
{
    // Set outside the tasks and before the start, because the new task takes its directory over
    // when it is created.
    ts::kernel::CurrentDosCwd().dir[2] = "PIC";
    HTASK echo = taskOf(ts::kernel::StartProgram("kprog echo", SW_SHOWNORMAL));
    ASSERT_NE(echo, 0);
    MSG m{};
    m.message = 0x0404;
    EXPECT_EQ(ts::kernel::SendTaskMessage(echo, m), 8);  // "PIC-SEEN": inherited, then changed
    EXPECT_EQ(ts::kernel::SendTaskMessage(echo, m), 13);  // the task keeps its own
    EXPECT_EQ(ts::kernel::CurrentDosCwd().dir[2], "PIC");
    ts::kernel::CurrentDosCwd().dir[2].clear();
}

TEST(Clock, VirtualClockMovesOnlyWhenAdvanced)
{
    ts::kernel::SessionOptions o;
    ASSERT_TRUE(ts::kernel::StartSession(o));
    DWORD t0 = GetTickCount();
    EXPECT_EQ(GetTickCount(), t0);
    ts::kernel::AdvanceClock(3000);
    EXPECT_EQ(GetTickCount(), t0 + 3000);
    ts::kernel::EndSession();
}

TEST_F(Scheduler, AnOutsideProgramIsOnlyRecordedWhenHeadless)
{
    // mplayer.exe is no module of ours: it stands for a host program, which a
    // headless session does not start.
    EXPECT_EQ(ts::kernel::StartProgram("mplayer.exe /play /close Z:\\tmp\\clip.avi", SW_SHOWNORMAL), 33u);
    ASSERT_FALSE(ts::kernel::ProgramStartLog().empty());
    EXPECT_EQ(ts::kernel::ProgramStartLog().back().cmdLine, "mplayer.exe /play /close Z:\\tmp\\clip.avi");
    EXPECT_EQ(ts::kernel::LiveTaskCount(), 0);
    // A name that is neither a module nor a known outside program still fails, so the 33 above is
    // not given to every name.
    EXPECT_EQ(ts::kernel::StartProgram("unknown.exe", SW_SHOWNORMAL), 2u);
}
