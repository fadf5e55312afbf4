/*
 * Checks text functions on Shift-JIS strings, where the second byte of a pair can equal an ASCII
 * letter or a backslash, along with number formatting, conversion to and from UTF-8 and a few
 * system facts. The tests open no session and do not depend on one another. The last one switches
 * a process-wide setting and leaves it on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"

TEST(Text, UpperCaseLeavesDoubleByteCharactersAlone)
{
    // "ａ" (0x82 0x81) and "ソ" (0x83 0x5C, trail byte is a backslash), "ｱ" half-width.
    char s[] = "c:\\\x82\x81pic\\\x83\x5c" "a\xb1z";
    AnsiUpper(s);
    EXPECT_EQ(std::string(s), "C:\\\x82\x81PIC\\\x83\x5c" "A\xb1Z");
    char t[] = "\x83\x41" "B";  // trail byte 'A' stays
    AnsiLower(t);
    EXPECT_EQ(std::string(t), "\x83\x41" "b");
}

TEST(Text, PrevAndNextStepOverPairs)
{
    const char* s = "a\x83\x5c" "b";
    // The pair fills offsets 1 and 2, so a step forward from 1 lands on 3 and a step back from 3
    // lands on 1, not on the trail byte at 2.
    EXPECT_EQ(AnsiNext(s + 1), s + 3);
    EXPECT_EQ(AnsiPrev(s, s + 3), s + 1);
    char buf[3];
    lstrcpyn(buf, "\x83\x5c\x83\x5c", 3);  // room for one pair only
    EXPECT_EQ(std::string(buf), "\x83\x5c");
}

TEST(Text, Wsprintf)
{
    char out[128];
    wsprintf(out, "%d-%s%s", 3, "PHOTO", ".BMP");
    EXPECT_STREQ(out, "3-PHOTO.BMP");
    wsprintf(out, "%ld x %ld", static_cast<LONG>(1800), static_cast<LONG>(-1200));
    EXPECT_STREQ(out, "1800 x -1200");
    // 4000000000 does not fit a signed 32-bit value, so %lu has to print it as unsigned.
    wsprintf(out, "%04X|%-4u|%5s|%c|%%|%lu", 0xAB, 7u, "ab", 'z', static_cast<DWORD>(4000000000u));
    EXPECT_STREQ(out, "00AB|7   |   ab|z|%|4000000000");
}

TEST(Text, ShiftJisRoundTripAndBilingualHalves)
{
    std::string sjis, utf8;
    ASSERT_TRUE(ts::text::Utf8ToSjis("処理中ｱ", sjis));
    EXPECT_EQ(sjis, "\x8f\x88\x97\x9d\x92\x86\xb1");
    ASSERT_TRUE(ts::text::SjisToUtf8(sjis, utf8));
    EXPECT_EQ(utf8, "処理中ｱ");
    EXPECT_FALSE(ts::text::Utf8ToSjis("\xf0\x9f\x98\x80", sjis));  // an emoji has no code

    // The byte 0x01 parts the Japanese text from the English one. Text without it comes back
    // whole, as "plain" shows.
    std::string msg = "\x83\x81\x83\x82\x83\x8a\x01No sufficient memory.";
    EXPECT_EQ(ts::text::BilingualText(msg, true), "\x83\x81\x83\x82\x83\x8a");
    EXPECT_EQ(ts::text::BilingualText(msg, false), "No sufficient memory.");
    EXPECT_EQ(ts::text::BilingualText("plain", false), "plain");
}

TEST(SystemFacts, VersionFlagsAndDbcsSetting)
{
    DWORD v = GetVersion();
    // The low word holds the major version in its low byte and the minor in its high byte: 3 and
    // 10 for Windows 3.10.
    EXPECT_EQ(LOBYTE(LOWORD(v)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(v)), 10);
    EXPECT_TRUE(GetWinFlags() & WF_CPU486);
    ts::kernel::SetDbcsEnabled(false);
    EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), 0);
    ts::kernel::SetDbcsEnabled(true);
    EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), 1);
}
