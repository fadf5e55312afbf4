// A harness session running one of the class library's test programs, with
// the program's recorded state and a way to choose its menu items.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/harness/harness.h"
#include "platform/user/user.h"
#include "tests/platform/owl/program_states.h"

template <typename State>
class ProgramFixture : public ::testing::Test {
protected:
    // Starts `program` and reads its state through the export `stateEntry`.
    void StartProgram(const char* program, const char* stateEntry)
    {
        ts::harness::Options o;
        o.programDir = TS_OWL_TEST_MODULES;
        session = std::make_unique<ts::harness::Session>(o);
        ASSERT_TRUE(session->ok());
        ASSERT_GE(session->Start(program), 32);
        // Held until the end, so the program's state outlives its task.
        module = LoadLibrary(program);
        ASSERT_GE(module, 32);
        state = ts::ProcAs<State* (*)()>(GetProcAddress(module, stateEntry))();
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override
    {
        session.reset();
        if (module >= 32) FreeLibrary(module);
    }
    // Opens popup `bar` of `window`'s menu bar and clicks its item `item`.
    void ChooseMenu(HWND window, int bar, int item)
    {
        POINT p = ts::harness::Session::Centre(session->MenuBarItem(window, bar));
        session->Click(p.x, p.y);
        auto open = session->OpenMenus();
        ASSERT_FALSE(open.empty());
        POINT q = ts::harness::Session::Centre(open.back().items.at(static_cast<std::size_t>(item)));
        session->Click(q.x, q.y);
        session->Advance(1000);  // the next press is no double click
    }

    std::unique_ptr<ts::harness::Session> session;
    HINSTANCE module = 0;
    State* state = nullptr;
};
