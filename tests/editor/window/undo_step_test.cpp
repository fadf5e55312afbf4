// The document's one step of undo and redo: applied once, taken back once,
// applied again, and nothing in the states that do not allow it.
#include "tests/editor/window/dochost_fixture.h"

namespace {

using dochost::Pattern;

class UndoStep : public dochost::Session {};

TEST_F(UndoStep, AFilterStepAlternatesBetweenItsTwoImages)
{
    TDibWindow* doc = Open("1", nullptr, [] { return dochost::MakePicture(24, 8, 8, Pattern); });
    ASSERT_TRUE(doc);
    InProgram([&] {
        doc->FixChange();
        TDib* other = dochost::MakePicture(24, 8, 8, [](int, int) { return RGB(1, 2, 3); });
        doc->UndoDib->Clear();
        delete doc->UndoDib;
        doc->UndoDib = other;
        doc->wUndo = UNDO_NONE | UNDO_FILTER;
    });
    TDib* before = doc->Dib;
    int count = doc->iModified;
    struct Step {
        void (TDibWindow::*member)();
        WORD wUndo;
        bool filtered; // Dib is the filtered image
        int modified; // change of iModified from the start
    } steps[] = {
        {&TDibWindow::DoUndo, UNDO_NONE | UNDO_FILTER, false, 0}, // nothing applied yet
        {&TDibWindow::DoRedo, UNDO_DONE | UNDO_FILTER, true, 1},
        {&TDibWindow::DoRedo, UNDO_DONE | UNDO_FILTER, true, 1}, // applied already
        {&TDibWindow::DoUndo, UNDO_UNDONE | UNDO_FILTER, false, 0},
        {&TDibWindow::DoUndo, UNDO_UNDONE | UNDO_FILTER, false, 0}, // taken back already
        {&TDibWindow::DoRedo, UNDO_DONE | UNDO_FILTER, true, 1},
    };
    for (const Step& s : steps) {
        InProgram([&] { (doc->*s.member)(); });
        EXPECT_EQ(doc->wUndo, s.wUndo);
        EXPECT_EQ(doc->Dib != before, s.filtered);
        EXPECT_EQ(doc->Dib->GetPixel(POINT{3, 3}), s.filtered ? RGB(1, 2, 3) : Pattern(3, 3));
        EXPECT_EQ(doc->iModified, count + s.modified);
        EXPECT_EQ(At(doc, doc->ptOrigin.x + 3, doc->ptOrigin.y + 3), s.filtered ? RGB(1, 2, 3) : Pattern(3, 3));
    }
    // A commit ends the step: nothing to take back.
    InProgram([&] { doc->FixChange(); });
    InProgram([&] { doc->DoUndo(); });
    EXPECT_EQ(doc->wUndo, UNDO_NONE);
    EXPECT_EQ(doc->Dib->GetPixel(POINT{3, 3}), RGB(1, 2, 3));
}

} // namespace
