// The filter registry in an INI file as Add Function writes it: a group's
// place and items, a parameter after a comma, a second registration that
// asks first and keeps the group's number, and names that would change the
// file's structure refused with the file left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/app/plugin_registry.h"
#include "platform/kernel/file.h"
#include "platform/kernel/profile.h"

using namespace tsedit;

namespace {

// Runs filter group registration against a real INI file, so that what lands on disk is tested as
// well as the returned result. Each test gets a fresh directory mapped as drive R:, holding a file
// with an empty [DLLS] section. A test passes the strings from Pack, whole or altered, to
// RegisterFilterGroup, then looks at the file by single keys (Get), by its raw bytes (Text) or
// through the registry's own readers. The number returned in g is the group's place in [DLLS],
// counted from 0.
class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at once apart; tests within one process reuse
        // the name, so TearDown has to remove the directory.
        dir_ = std::filesystem::temp_directory_path() / ("tsreg" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(ts::kernel::MapDrive('R', dir_.string()));
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test reads it.
        std::ofstream(dir_ / "KVTAPP.INI") << "[INSTALL]\r\nLOCATION=\r\n\r\n[DLLS]\r\n";
    }
    void TearDown() override
    {
        ts::kernel::UnmapDrive('R');
        std::filesystem::remove_all(dir_);
    }
    std::string Text() const
    {
        // Binary mode rules out newline translation, so equal strings mean equal bytes.
        std::ifstream in(dir_ / "KVTAPP.INI", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key) const
    {
        char value[256] = {};
        // The default tells a missing key from one that is present but empty, which gives "".
        GetPrivateProfileString(section, key, "(none)", value, sizeof value, kIni);
        return value;
    }
    static constexpr const char* kIni = "R:\\KVTAPP.INI";
    std::filesystem::path dir_;
};

LibraryStrings Pack()
{
    LibraryStrings s;
    s.type = "KVT FILTER";
    s.name = "Tessera Filters";
    s.style = "1";
    s.level = "1";
    s.level1 = "4";
    s.pos = "-1";
    s.count = "2";
    // The text after the comma becomes the value of a key named after the item: "Gaussian
    // Blur...=sigma". "Find Edges" has no parameter.
    s.items = {"Gaussian Blur...,sigma", "Find Edges"};
    return s;
}

bool Yes(void*) { return true; }
bool No(void*) { return false; }

TEST_F(Registry, AGroupIsWrittenWithItsPlaceItemsAndParameters)
{
    // Starts at a number no group can have, so the 0 below must come from the call.
    int g = -1;
    ASSERT_EQ(RegisterFilterGroup(kIni, Pack(), "P:\\KVTFILTR.SO", Yes, nullptr, g), RegisterResult::Added);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(Get("DLLS", "_count"), "1");
    EXPECT_EQ(Get("DLLS", "_item0"), "Tessera Filters");
    EXPECT_EQ(Get("Tessera Filters", "_level"), "1");
    EXPECT_EQ(Get("Tessera Filters", "_level1"), "4");
    EXPECT_EQ(Get("Tessera Filters", "_pos"), "(none)") << "-1 is not written";
    EXPECT_EQ(Get("Tessera Filters", "_style"), "1");
    EXPECT_EQ(Get("Tessera Filters", "_item0"), "Gaussian Blur...");
    EXPECT_EQ(Get("Tessera Filters", "Gaussian Blur..."), "sigma");
    EXPECT_EQ(Get("Tessera Filters", "_item1"), "Find Edges");
    EXPECT_EQ(Get("Tessera Filters", "_location"), "P:\\KVTFILTR.SO");
    const FilterGroup read = ReadFilterGroup(kIni, 0);
    EXPECT_EQ(read.items, (std::vector<std::string>{"Gaussian Blur...", "Find Edges"}));
    // The numbers fit 5000 + 100 * group + item: 5001 is group 0, item 1, and 5301 is group 3,
    // item 1. By the same sum 10000 would be group 50, which is refused.
    EXPECT_EQ(FilterCommand(0, 1), 5001);
    int group = 0, item = 0;
    ASSERT_TRUE(SplitFilterCommand(5301, group, item));
    EXPECT_EQ(group, 3);
    EXPECT_EQ(item, 1);
    EXPECT_FALSE(SplitFilterCommand(10000, group, item));
}

TEST_F(Registry, ASecondRegistrationAsksAndKeepsTheNumber)
{
    int g = -1;
    // Another group takes number 0 first, so the number to be kept is 1 and differs from that of a
    // first registration.
    LibraryStrings other = Pack();
    other.name = "Other";
    other.style = "0";
    other.items = {"Sharpen"};
    ASSERT_EQ(RegisterFilterGroup(kIni, other, "P:\\OTHER.SO", Yes, nullptr, g), RegisterResult::Added);
    ASSERT_EQ(RegisterFilterGroup(kIni, Pack(), "P:\\KVTFILTR.SO", Yes, nullptr, g), RegisterResult::Added);
    EXPECT_EQ(g, 1);
    const std::string before = Text();
    EXPECT_EQ(RegisterFilterGroup(kIni, Pack(), "P:\\KVTFILTR.SO", No, nullptr, g), RegisterResult::Declined);
    EXPECT_EQ(Text(), before);
    // With one item instead of two, an overwrite that didn't clear the section would leave _item1
    // and the old parameter key behind.
    LibraryStrings shorter = Pack();
    shorter.count = "1";
    shorter.items = {"Mosaic..."};
    ASSERT_EQ(RegisterFilterGroup(kIni, shorter, "P:\\KVTFILTR.SO", Yes, nullptr, g), RegisterResult::Replaced);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(Get("DLLS", "_count"), "2");
    EXPECT_EQ(Get("Tessera Filters", "_item0"), "Mosaic...");
    EXPECT_EQ(Get("Tessera Filters", "_item1"), "(none)") << "the old items went";
    EXPECT_EQ(Get("Tessera Filters", "Gaussian Blur..."), "(none)");
}

TEST_F(Registry, NamesThatWouldChangeTheFileAreRefused)
{
    // Taken once for all cases: each must leave the file untouched, so the next starts from the
    // same bytes.
    const std::string before = Text();
    struct Case {
        const char* what;
        std::string name, item;
    };
    // Each case spoils either the name or the item and keeps the other valid. The line break would
    // open a second [DLLS] section, and an item called "_location" would share its key with the
    // library's path.
    const Case cases[] = {
        {"a reserved section", "DLLS", "A"},
        {"a bracket", "A]B", "A"},
        {"an equals sign", "A=B", "A"},
        {"a line break", "A\r\n[DLLS]", "A"},
        {"a comment", ";A", "A"},
        {"an empty name", "", "A"},
        {"an item with a line break", "A", "B\nC"},
        {"an item key of the group's own", "A", "_location"},
        {"an item with an equals sign", "A", "B=C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryStrings s = Pack();
        s.name = c.name;
        s.style = "0";
        s.items = {c.item};
        int g = -1;
        EXPECT_EQ(RegisterFilterGroup(kIni, s, "P:\\X.SO", Yes, nullptr, g), RegisterResult::BadStrings);
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(Registry, FiftyGroupsAtMost)
{
    for (int i = 0; i < kMaxFilterGroups; ++i) {
        LibraryStrings s = Pack();
        // The names must differ, since registering a name again replaces its group and uses no new
        // number.
        s.name = "G" + std::to_string(i);
        int g = -1;
        ASSERT_EQ(RegisterFilterGroup(kIni, s, "P:\\X.SO", Yes, nullptr, g), RegisterResult::Added);
    }
    LibraryStrings s = Pack();
    s.name = "One too many";
    int g = -1;
    EXPECT_EQ(RegisterFilterGroup(kIni, s, "P:\\X.SO", Yes, nullptr, g), RegisterResult::Full);
    EXPECT_EQ(ReadFilterGroups(kIni).size(), std::size_t(kMaxFilterGroups));
}

TEST_F(Registry, AFileThatCannotBeWrittenStopsTheRegistration)
{
    const std::string before = Text();
    // Only the file loses its write permission; the directory keeps its own, so TearDown can still
    // delete the file.
    std::filesystem::permissions(dir_ / "KVTAPP.INI",
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    int g = -1;
    EXPECT_EQ(RegisterFilterGroup(kIni, Pack(), "P:\\KVTFILTR.SO", Yes, nullptr, g), RegisterResult::WriteFailed);
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(ReadFilterGroups(kIni).empty()) << "no group the menu would show";
}

} // namespace
