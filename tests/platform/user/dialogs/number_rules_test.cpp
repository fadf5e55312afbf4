// The number rules of GetDlgItemInt, called directly: one table of texts
// with what the signed and the unsigned reading give.
#include <gtest/gtest.h>

#include "platform/user/dialogs.h"

namespace {

struct Case {
    const char* text;
    bool signedOk;
    long signedValue;
    bool unsignedOk;
    long unsignedValue;
};

const Case kCases[] = {
    {"0", true, 0, true, 0},
    {"42", true, 42, true, 42},
    {"007", true, 7, true, 7},
    {"  12", true, 12, true, 12},    // blanks before the number are skipped
    {"\t12", true, 12, true, 12},
    {"-5", true, -5, false, 0},      // '-' only when signed
    {"  -5", true, -5, false, 0},
    {"32767", true, 32767, true, 32767},
    {"32768", false, 0, true, 32768},
    {"-32768", true, -32768, false, 0},
    {"-32769", false, 0, false, 0},
    {"65535", false, 0, true, 65535},
    {"65536", false, 0, false, 0},
    {"99999999999999999999", false, 0, false, 0},
    {"", false, 0, false, 0},
    {"   ", false, 0, false, 0},
    {"-", false, 0, false, 0},
    {"+5", false, 0, false, 0},      // a plus sign is never taken
    {"12a", false, 0, false, 0},     // nothing may follow the digits
    {"12 ", false, 0, false, 0},
    {"1 2", false, 0, false, 0},
    {"- 5", false, 0, false, 0},
    {"--5", false, 0, false, 0},
    {"0x10", false, 0, false, 0},
    {"1.5", false, 0, false, 0},
    {"\x82\x50", false, 0, false, 0}, // a full-width digit is no digit
};

TEST(DialogNumberRules, EveryCaseOfTheTable)
{
    for (const Case& c : kCases) {
        long v = 12345;
        EXPECT_EQ(ts::user::ParseDialogInt(c.text, true, v), c.signedOk) << '"' << c.text << '"';
        if (c.signedOk) {
            EXPECT_EQ(v, c.signedValue) << c.text;
        }
        v = 12345;
        EXPECT_EQ(ts::user::ParseDialogInt(c.text, false, v), c.unsignedOk) << '"' << c.text << '"';
        if (c.unsignedOk) {
            EXPECT_EQ(v, c.unsignedValue) << c.text;
        }
    }
}

} // namespace
