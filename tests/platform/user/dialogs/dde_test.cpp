// The print conversation by raw DDE messages between two tasks: initiate by
// broadcast with atoms, a poke of a shareable block, an execute with an
// atom, the acknowledgements, terminate; afterwards no atom and no block is
// left over.
#include <gtest/gtest.h>

#include "platform/harness/harness.h"
#include "tests/support/program_log.h"

namespace {

using ts::harness::Session;

TEST(Dde, PrintConversationBetweenTwoTasksLeavesNothingBehind)
{
    Session session;
    ASSERT_TRUE(session.ok());
    ASSERT_GE(session.Start("dlgdemo 380 server"), 32);
    ASSERT_GE(session.Start("dlgdemo"), 32);
    tstest::ProgramLog log;
    ASSERT_TRUE(log.Bind("DLGDEMO"));
    std::size_t blocks = ts::kernel::GlobalBlockCount();
    session.Click(100, 200);  // the client, where the server does not cover it
    session.Key('P', {VK_CONTROL});
    const std::vector<std::string> expected = {
        "ACK INITIATE 1",
        "POKED 8 24 1234",
        "POKED FILE C:\\PIC\\A.BMP",
        "POKED ITEM DDE_PRINT",
        "ACK POKE 8000",
        "EXECUTE [DDE_DEVICE]",
        "ACK EXECUTE 8000",
        "SERVER TERMINATE",
        "TERMINATED 1",
    };
    EXPECT_EQ(log.Lines(), expected);
    for (const char* name : {"Print", "DDE_PRINT DDE_DEVICE", "DDE_PRINT", "[DDE_DEVICE]", "C:\\PIC\\A.BMP"})
        EXPECT_EQ(GlobalFindAtom(name), 0) << name;
    EXPECT_EQ(ts::kernel::GlobalBlockCount(), blocks);
}

} // namespace
