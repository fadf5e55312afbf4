// A multiple-document program: command routing, tile and cascade, closing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/owl/program_fixture.h"

namespace {

class OwlMdi : public ProgramFixture<OwlMdiState> {
protected:
    void SetUp() override
    {
        StartProgram("owlmdi", "OwlMdiStateOf");
        ASSERT_EQ(state->documents, 2);
    }
    void choose(int bar, int item) { ChooseMenu(state->frame, bar, item); }
    std::vector<ts::user::WindowInfo> documents()
    {
        std::vector<ts::user::WindowInfo> out;
        for (const auto& w : session->Windows())
            if (w.className == "OwlDocument") out.push_back(w);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
        return out;
    }
};

} // namespace

TEST_F(OwlMdi, CommandsReachTheActiveDocumentFirstThenTheFrame)
{
    choose(0, 2);  // File > Document: the active (second) document has it
    EXPECT_EQ(state->documentCommands[1], 1);
    EXPECT_EQ(state->documentCommands[0], 0);
    EXPECT_EQ(state->frameDocumentCommands, 0);
    choose(0, 1);  // File > Frame only: no document answers it
    EXPECT_EQ(state->frameOnlyCommands, 1);

    // A click in the first document makes it active; now it gets the command.
    auto docs = documents();
    ASSERT_EQ(docs.size(), 2u);
    session->Click(docs[0].client.left + 4, docs[0].client.top + 4);
    choose(0, 2);
    EXPECT_EQ(state->documentCommands[0], 1);
}

TEST_F(OwlMdi, TileAndCascadePlaceTheDocuments)
{
    RECT client;
    GetClientRect(state->client, &client);
    choose(1, 0);  // Tile: two columns filling the client
    auto docs = documents();
    ASSERT_EQ(docs.size(), 2u);
    int w0 = docs[0].rect.right - docs[0].rect.left, w1 = docs[1].rect.right - docs[1].rect.left;
    EXPECT_EQ(w0 + w1, client.right);
    EXPECT_EQ(docs[0].rect.top, docs[1].rect.top);
    EXPECT_EQ(docs[0].rect.bottom - docs[0].rect.top, client.bottom);

    choose(1, 1);  // Cascade: stepped by a caption height, the same size
    docs = documents();
    int dx = docs[1].rect.left - docs[0].rect.left, dy = docs[1].rect.top - docs[0].rect.top;
    EXPECT_GT(dx, 0);
    EXPECT_EQ(dx, dy);
    EXPECT_EQ(docs[0].rect.right - docs[0].rect.left, docs[1].rect.right - docs[1].rect.left);
}

TEST_F(OwlMdi, CloseAllAsksEveryDocumentFirst)
{
    state->refuseClose[0] = true;
    choose(1, 3);  // Close all: the first document refuses, so both stay
    EXPECT_EQ(documents().size(), 2u);
    state->refuseClose[0] = false;
    choose(1, 3);
    EXPECT_EQ(documents().size(), 0u);
    EXPECT_TRUE(IsWindow(state->frame));
}

TEST_F(OwlMdi, ControlF4ClosesTheActiveDocument)
{
    session->Key(VK_F4, {VK_CONTROL});
    auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].text, "Doc 1");
}

TEST_F(OwlMdi, ArrangeIconsLinesTheIconsUpAlongTheBottom)
{
    auto docs = documents();
    ASSERT_EQ(docs.size(), 2u);
    for (const auto& d : docs) {
        ShowWindow(d.hwnd, SW_MINIMIZE);
        session->Run();
    }
    RECT client;
    GetClientRect(state->client, &client);
    const auto corner = [this](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        POINT p{r.left, r.top};
        ScreenToClient(state->client, &p);
        return p;
    };
    // The row the minimised windows take.
    const int row = corner(docs[0].hwnd).y;
    EXPECT_EQ(corner(docs[1].hwnd).y, row);
    EXPECT_GT(row, client.bottom / 2);
    // An icon moved away from its place goes there, at its own size.
    RECT before;
    GetWindowRect(docs[0].hwnd, &before);
    SetWindowPos(docs[0].hwnd, 0, 300, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    session->Run();
    EXPECT_EQ(corner(docs[0].hwnd).x, 300);
    EXPECT_EQ(corner(docs[0].hwnd).y, 100);
    RECT moved;
    GetWindowRect(docs[0].hwnd, &moved);
    EXPECT_EQ(moved.right - moved.left, before.right - before.left);
    EXPECT_TRUE(IsIconic(docs[0].hwnd));
    // Arrange icons: both in that row again, one slot each from the left.
    choose(1, 2);
    const int slot = GetSystemMetrics(SM_CXICONSPACING);
    std::vector<int> lefts;
    for (const auto& d : docs) {
        EXPECT_TRUE(IsIconic(d.hwnd));
        EXPECT_EQ(corner(d.hwnd).y, row) << d.text;
        lefts.push_back(corner(d.hwnd).x);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<int>{0, slot}));
}
