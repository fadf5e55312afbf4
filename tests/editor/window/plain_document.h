// A document window of the library's own (every tool member real) in the
// test program, with the mouse driven in image coordinates and the
// selection's state read back.
#pragma once

#include <ostream>
#include <vector>

#include "tests/editor/window/dochost_fixture.h"

namespace dochost {

class PlainDocument : public Session {
protected:
    void SetUp() override
    {
        Session::SetUp();
        state->plainWindows = true;
        TDibWindow::uiRectSelFlag = TDibWindow::uiEllipticSelFlag = TDibWindow::uiLassoSelFlag = 0;
        TDibWindow::uiBlurWidth = TDibWindow::uiEllipticBlurWidth = TDibWindow::uiLassoBlurWidth = 2;
        TDibWindow::Info.iTool = TOOL_RECTSEL;
    }
    void TearDown() override { TDibWindow::CopyDib = TDibWindow::CopyMsk = nullptr; }

    TDibWindow* OpenPicture(int bits, int w, int h, std::function<DWORD(int, int)> colour = nullptr)
    {
        if (!colour) colour = [](int x, int y) { return DWORD(Pattern(x, y)); };
        TDibWindow* d = Open(
            "1", nullptr, [&] { return MakePicture(bits, w, h, colour); }, w + 40, h + 60);
        EXPECT_TRUE(d);
        return d;
    }

    // The mouse over image point (x, y).
    void MoveTo(int x, int y)
    {
        POINT c{short(x), short(y)};
        doc->MyLPtoDP(&c, 1);
        POINT s = ts::harness::Session::ToScreen(doc->HWindow, c.x, c.y);
        session.MoveMouse(s.x, s.y);
    }
    // A press at a, moves to each point, and the release at the last one,
    // with the given keys held throughout.
    void Drag(std::vector<POINT> path, std::vector<int> keys = {})
    {
        for (int k : keys) session.KeyDown(k);
        MoveTo(path[0].x, path[0].y);
        session.MouseDown();
        for (std::size_t i = 1; i < path.size(); ++i) MoveTo(path[i].x, path[i].y);
        session.MouseUp();
        for (int k : keys) session.KeyUp(k);
    }
    void Command(WORD id)
    {
        InProgram([&] { SendMessage(doc->HWindow, WM_COMMAND, id, 0); });
    }
    void Run(std::function<void()> f) { InProgram(std::move(f)); }

    BYTE MaskAt(int x, int y) { return BYTE(doc->MaskDib->GetPixel(POINT{short(x), short(y)})); }
    DWORD PixelAt(int x, int y) { return doc->Dib->GetPixel(POINT{short(x), short(y)}); }
    static bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) || (IsRectEmpty(&a) && IsRectEmpty(&b)); }

    TDibWindow* doc = nullptr;
};

} // namespace dochost

inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& o, const RECT& r)
{
    return o << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
