/*
 * Loads the test plug-in through the module loader and checks how it is found, how its exports
 * bind, when its start routine runs and what failures return. The fixture makes one directory both
 * the program directory, for bare names, and drive P:, for DOS paths. Each successful load is
 * matched by a FreeLibrary, so that the next test begins with the plug-in unloaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

class ModuleLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts::kernel::SetProgramDirectory(TS_KERNEL_TEST_MODULES);
        ts::kernel::MapDrive('P', TS_KERNEL_TEST_MODULES);
    }
    void TearDown() override { ts::kernel::UnmapDrive('P'); }
};

using AddProc = int (*)(int, int);
using IntProc = int (*)();

} // namespace

TEST_F(ModuleLoader, FindsThePluginInOtherLetterCaseAndBindsByNameAndOrdinal)
{
    HINSTANCE h = LoadLibrary("TESTPLUG.DLL");  // the file is TestPlug.so
    ASSERT_GE(h, 32);
    auto add = ts::ProcAs<AddProc>(GetProcAddress(h, "PlugAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), GetProcAddress(h, "plugadd"));
    // The plug-in exports ordinal 2 without a name, so the number is the only way to reach it.
    auto byOrdinal = ts::ProcAs<IntProc>(GetProcAddress(h, MAKEINTRESOURCE(2)));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 42);
    EXPECT_EQ(GetProcAddress(h, "Missing"), nullptr);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(9)), nullptr);

    char path[128];
    ASSERT_GT(GetModuleFileName(h, path, sizeof path), 0);
    EXPECT_STREQ(path, "P:\\TESTPLUG.DLL");
    EXPECT_EQ(GetModuleHandle("testplug"), h);
    FreeLibrary(h);
}

TEST_F(ModuleLoader, StartAndExitRoutinesFollowTheReferenceCount)
{
    HINSTANCE h = LoadLibrary("testplug.dll");
    ASSERT_GE(h, 32);
    auto counts = ts::ProcAs<IntProc>(GetProcAddress(h, "PLUGCOUNTS"));
    // The plug-in returns starts * 100 + exits: a second start would give 200, an early exit 101.
    EXPECT_EQ(counts(), 100);  // started once, not exited
    EXPECT_EQ(LoadLibrary("P:\\TestPlug.dll"), h);  // by DOS path: the same module
    EXPECT_EQ(GetModuleUsage(h), 2);
    EXPECT_EQ(counts(), 100);  // no second start
    FreeLibrary(h);
    EXPECT_EQ(counts(), 100);  // still loaded: no exit yet
    FreeLibrary(h);
    // counts points into the plug-in, so after the last FreeLibrary the test asks the loader
    // instead.
    EXPECT_EQ(GetModuleUsage(h), 0);
    EXPECT_EQ(GetModuleHandle("TESTPLUG"), 0);
}

TEST_F(ModuleLoader, FailuresReturnCodesBelow32)
{
    EXPECT_EQ(LoadLibrary("NOSUCH.DLL"), 2);
    EXPECT_EQ(LoadLibrary(""), 2);
    // While this variable is set, the plug-in's start routine returns 0; it is cleared right after
    // the load so later tests can start the plug-in.
    setenv("TS_TEST_PLUGIN_REFUSE", "1", 1);
    HINSTANCE refused = LoadLibrary("TESTPLUG.DLL");
    unsetenv("TS_TEST_PLUGIN_REFUSE");
    EXPECT_LT(refused, 32);
    EXPECT_EQ(GetModuleHandle("TESTPLUG"), 0);
}

TEST_F(ModuleLoader, MakeProcInstanceIsTheIdentityUnlessMadeToFail)
{
    FARPROC p = reinterpret_cast<FARPROC>(&GetTickCount);
    EXPECT_EQ(MakeProcInstance(p, 0), p);
    // The argument is the number of calls to fail: the next one returns null, the one after works
    // again.
    ts::kernel::FailMakeProcInstance(1);
    EXPECT_EQ(MakeProcInstance(p, 0), nullptr);
    EXPECT_EQ(MakeProcInstance(p, 0), p);
}
