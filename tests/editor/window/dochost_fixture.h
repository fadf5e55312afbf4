// The document-window tests' session: the test program with its MDI frame,
// actions run in the program's task, pictures made there, and the screen
// read back through the harness.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "editor/window/TDibWindow.h"
#include "platform/harness/harness.h"
#include "tests/editor/core/dib_fixtures.h"
#include "tests/editor/window/dochost_state.h"

namespace dochost {

// A test pattern: every pixel a different, easily checked colour.
inline COLORREF Pattern(int x, int y) { return RGB((x * 7 + y) & 0xFF, (y * 5 + 3 * x) & 0xFF, (x ^ y) & 0xFF); }

// A picture of `bits` (8, 24 or 32) with pixel (x, y) = colour(x, y) in the
// picture's packing (grey: the level in bits 0-7).
inline TDib* MakePicture(int bits, int w, int h, const std::function<DWORD(int, int)>& colour)
{
    auto* dib = new TDib(WORD(bits), DWORD(w), DWORD(h));
    if (!dib->hDib) return dib;
    for (int y = 0; y < h; ++y) {
        BYTE* row = dib->GetLinePointer(DWORD(y));
        for (int x = 0; x < w; ++x) {
            DWORD c = colour(x, y);
            if (bits == 24)
                row[3 * x] = BYTE(c >> 16), row[3 * x + 1] = BYTE(c >> 8), row[3 * x + 2] = BYTE(c);
            else if (bits == 32)
                row[4 * x] = BYTE(c >> 24), row[4 * x + 1] = BYTE(c >> 16), row[4 * x + 2] = BYTE(c >> 8),
                        row[4 * x + 3] = BYTE(c);
            else
                row[x] = BYTE(c);
        }
        GlobalUnlock(dib->hDib);
    }
    return dib;
}

class Session : public ::testing::Test {
protected:
    explicit Session(int depth = 24) : session(Options(depth)) {}

    static ts::harness::Options Options(int depth)
    {
        ts::harness::Options o;
        o.depth = depth;
        return o;
    }

    void SetUp() override
    {
        ASSERT_TRUE(session.ok());
        ASSERT_GE(session.Start("dochost"), 32);
        auto of = ts::ProcAs<DocHostState* (*)()>(GetProcAddress(GetModuleHandle("DOCHOST"), "DOCHOSTSTATE"));
        ASSERT_TRUE(of);
        state = of();
        ASSERT_TRUE(state->frame);
        TDibWindow::Info = TDibInfo{};
    }

    // Runs f in the program's task and lets the session settle.
    void InProgram(std::function<void()> f)
    {
        state->action = std::move(f);
        PostMessage(state->frame, WM_COMMAND, kRunAction, 0);
        session.Run();
    }

    // A document window at (x, y) of the frame's client, w x h outside.
    TDibWindow* Open(const char* title, const char* name, std::function<TDib*()> picture, int w = 500, int h = 400,
        int x = 0, int y = 0)
    {
        TDibWindow* doc = nullptr;
        InProgram([&] { doc = state->open(title, name, picture ? picture() : nullptr, x, y, w, h); });
        return doc;
    }

    // A BMP file in the sandbox (host path under C:).
    void WriteFile(const std::string& dosRelative, const fixtures::Bmp& bmp)
    {
        std::filesystem::path p = std::filesystem::path(session.userRoot()) / dosRelative;
        std::filesystem::create_directories(p.parent_path());
        auto bytes = bmp.bytes();
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    RECT Client(TDibWindow* doc)
    {
        RECT r{};
        GetClientRect(doc->HWindow, &r);
        return r;
    }
    // The screen colour at a client point of the window.
    COLORREF At(TDibWindow* doc, int x, int y)
    {
        POINT s = ts::harness::Session::ToScreen(doc->HWindow, x, y);
        return session.Pixel(s.x, s.y);
    }
    std::string Caption(HWND h)
    {
        char text[512] = {};
        GetWindowText(h, text, sizeof text);
        return text;
    }

    ts::harness::Session session;
    DocHostState* state = nullptr;
};

} // namespace dochost
