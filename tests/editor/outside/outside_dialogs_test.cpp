// The imaging libraries' dialogs as a user meets them in a program that
// binds them by ordinal: values typed, OK and Cancel, bad text refused, both
// languages, and the brush dialog's live preview.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/outside/kvtcmyk/kvtcmyk.h"
#include "platform/harness/dialog_harness.h"
#include "platform/kernel/text.h"
#include "tests/editor/outside/kvthost_state.h"
#include "tests/editor/outside/outside_dialog_fixture.h"

namespace {

TEST_P(OutsideDialogs, ToleranceIsTypedTakenOnOkAndKeptOnCancel)
{
    state->tolerance = 32;
    HWND d = Open(VK_F2);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("許容範囲の設定") : std::string("Colour Tolerance"));
    EXPECT_EQ(Item(d, 200), "32");
    Type(d, 200, "120");
    Press(d, IDOK);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    EXPECT_EQ(state->toleranceResult, 1);
    EXPECT_EQ(state->tolerance, 120);

    d = Open(VK_F2);
    Type(d, 200, "7");
    Press(d, IDCANCEL);
    EXPECT_EQ(state->toleranceResult, 0);
    EXPECT_EQ(state->tolerance, 120);
}

TEST_P(OutsideDialogs, ToleranceOutOfRangeIsHeldToItAndTextIsRefused)
{
    state->tolerance = 4000; // the caller's word may hold anything
    HWND d = Open(VK_F2);
    EXPECT_EQ(Item(d, 200), "255");
    Type(d, 200, "abc");
    Press(d, IDOK);
    ASSERT_EQ(ts::harness::FrontDialog(), d); // still open, nothing taken
    EXPECT_EQ(state->tolerance, 4000);
    Type(d, 200, "999");
    Press(d, IDOK);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    EXPECT_EQ(state->tolerance, 255);
}

TEST_P(OutsideDialogs, TheBrushDialogEditsTheTipAndTheBlock)
{
    state->spacing = 3, state->pressureSetting = 0, state->stamps = 0;
    HWND d = Open(VK_F3);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("ブラシの設定") : std::string("Brush Settings"));
    EXPECT_EQ(Item(d, 303), "10");
    EXPECT_EQ(Item(d, 312), "3");
    EXPECT_EQ(Item(d, 322), "100"); // the pressure: 100 - the setting
    EXPECT_EQ(Item(d, 313), "(0 - 100)");
    EXPECT_EQ(Item(d, 323), "(1 - 100)");
    // Japanese shows the window's own labels; English its own words.
    EXPECT_EQ(Item(d, 311), japanese() ? Sjis("間隔(&S):") : std::string("&Spacing:"));
    EXPECT_EQ(Item(d, 321), japanese() ? Sjis("圧力(&P):") : std::string("&Pressure:"));
    const int hard = Inked(d);
    EXPECT_GT(hard, 0);
    // The preview follows the fields as they are typed.
    Type(d, 303, "40");
    const int bigger = Inked(d);
    EXPECT_GT(bigger, hard * 3);
    Type(d, 304, "100");
    EXPECT_LT(Inked(d), bigger);
    Press(d, 302); // square
    ts::user::ControlInfo square;
    ASSERT_TRUE(ts::harness::ReadDialogItem(d, 302, square));
    EXPECT_EQ(square.check, 1);
    Type(d, 312, "12");
    Type(d, 322, "60");
    Type(d, 332, "5");
    Press(d, IDOK);
    EXPECT_EQ(ts::harness::FrontDialog(), HWND(0));
    ASSERT_EQ(state->brushResult, 1);
    const BYTE* t = state->tipRecord;
    EXPECT_EQ(Word(t, 0), 1); // square
    EXPECT_EQ(Word(t, 2), 40); // size
    EXPECT_EQ(Word(t, 5), 100); // softness
    EXPECT_EQ(Word(t, 7), 12); // spacing
    EXPECT_EQ(Word(t, 11), 40); // pressure setting: 100 - 60
    EXPECT_EQ(t[4], 153); // strength: 60 % of 255
    EXPECT_EQ(Word(t, 13), 5); // stamps
    EXPECT_EQ(std::int16_t(Word(t, 19)), -20);
    EXPECT_EQ(std::int16_t(Word(t, 25)), 20);
    EXPECT_EQ(Word(state->block, 151), 12);
    EXPECT_EQ(Word(state->block, 155), 60);

    // Cancel leaves the tip as it was.
    d = Open(VK_F3);
    Type(d, 303, "3");
    Press(d, IDCANCEL);
    EXPECT_EQ(state->brushResult, 0);
    EXPECT_EQ(Word(state->tipRecord, 2), 40);
}

TEST_P(OutsideDialogs, TheClonesBrushDialogShowsNoStampLimitAndTheSettingItself)
{
    state->clone = true;
    state->pressureSetting = 30;
    HWND d = Open(VK_F3);
    ASSERT_TRUE(d);
    EXPECT_FALSE(Visible(d, 332));
    EXPECT_TRUE(Visible(d, 322));
    EXPECT_EQ(Item(d, 322), "30");
    EXPECT_EQ(Item(d, 323), "(0 - 99)");
    // The window names no values for the clone: the dialog's own labels.
    EXPECT_EQ(Item(d, 311), japanese() ? Sjis("間隔(&S):") : std::string("&Spacing:"));
    Type(d, 322, "150"); // held to the block's range
    Type(d, 303, "x");
    Press(d, IDOK);
    ASSERT_EQ(ts::harness::FrontDialog(), d); // the size is not a number
    Type(d, 303, "0");
    Press(d, IDOK);
    ASSERT_EQ(state->brushResult, 1);
    EXPECT_EQ(Word(state->tipRecord, 11), 99);
    EXPECT_EQ(Word(state->tipRecord, 2), 1);
}

TEST_P(OutsideDialogs, TheInkDialogSetsTheBlackGenerationAndKeepsIt)
{
    ts::kvtcmyk::SetBlackGeneration(100);
    HWND d = Open(VK_F4);
    ASSERT_TRUE(d);
    EXPECT_EQ(Caption(d), japanese() ? Sjis("墨入れの設定") : std::string("Ink Settings"));
    EXPECT_EQ(Item(d, 201), "100");
    EXPECT_NE(Item(d, 202).find("K 127"), std::string::npos) << Item(d, 202);
    Type(d, 201, "0");
    EXPECT_NE(Item(d, 202).find("C 127"), std::string::npos) << Item(d, 202);
    Press(d, IDOK);
    EXPECT_EQ(state->inkResult, IDOK);
    // The editor's own conversions see the new setting: grey now prints
    // with the three inks and no black, and still comes back grey.
    BYTE ink[4];
    KvtRgbToCmyk(ink, 128, 128, 128);
    EXPECT_EQ((std::vector<int>{ink[0], ink[1], ink[2], ink[3]}), (std::vector<int>{127, 127, 127, 0}));
    EXPECT_EQ(KvtCmykToRgb(ink[0], ink[1], ink[2], ink[3]), RGB(128, 128, 128));
    // Kept in the library's settings file.
    char stored[8] = {};
    GetPrivateProfileString("Ink", "BlackGeneration", "", stored, sizeof stored, "KVTCMYK.INI");
    EXPECT_EQ(std::string(stored), "0");
    // The editor's library start takes it from there, held to 0..100.
    ts::kvtcmyk::SetBlackGeneration(100);
    ts::kvtcmyk::LoadSettings();
    EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), 0);
    WritePrivateProfileString("Ink", "BlackGeneration", "900", "KVTCMYK.INI");
    ts::kvtcmyk::LoadSettings();
    EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), 100);
    WritePrivateProfileString("Ink", "BlackGeneration", "0", "KVTCMYK.INI");
    ts::kvtcmyk::LoadSettings();

    d = Open(VK_F4);
    EXPECT_EQ(Item(d, 201), "0");
    Type(d, 201, "50");
    Press(d, IDCANCEL);
    EXPECT_EQ(state->inkResult, IDCANCEL);
    EXPECT_EQ(ts::kvtcmyk::BlackGeneration(), 0);
    ts::kvtcmyk::SetBlackGeneration(100);
}

INSTANTIATE_TEST_SUITE_P(Languages, OutsideDialogs, ::testing::Values(1, 0),
    [](const auto& test) { return test.param ? "Japanese" : "English"; });

} // namespace
