// The editor on a photograph from the shared data, its results looked at as
// a user would: the document saved by File Save As at 24 bits and read by
// ImageMagick, beside ImageMagick's own operations on the same photograph.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/app/command_ids.h"
#include "tests/editor/app/editor_fixture.h"
#include "tests/editor/app/reference_pictures.h"

namespace editortest {

class PhotoEditor : public Editor {
protected:
    using Editor::Editor;

    // A photograph from the shared data, an eighth of its size, cut to
    // `crop`, as C:\PHOTO.BMP; the editor started on it.
    void StartOnPhoto(const std::string& crop)
    {
        const std::string jpeg = std::string(TS_SHARED_DATA) + "/photos/Landscape_1.jpg";
        ASSERT_TRUE(std::filesystem::exists(jpeg)) << "no photographs in " << TS_SHARED_DATA;
        photo = session.userRoot() + "/PHOTO.BMP";
        const std::string command =
            "djpeg -bmp -scale 1/8 '" + jpeg + "' | convert bmp:- -crop " + crop + " +repage BMP3:'" + photo + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Start("C:\\PHOTO.BMP");
        ASSERT_EQ(Documents().size(), 1u);
    }

    // The document as File Save As writes it at 24 bits, read by ImageMagick.
    Rgb Shown()
    {
        const std::string name = "OUT" + std::to_string(saves_++) + ".BMP";
        Rgb out;
        EXPECT_TRUE(SaveAs(kSave24Bits, "C:\\" + name));
        EXPECT_TRUE(ReadWithImageMagick(session.userRoot() + "/" + name, "", out));
        return out;
    }

    // The photograph through an ImageMagick operation.
    Rgb Expected(const std::string& options)
    {
        Rgb out;
        EXPECT_TRUE(ReadWithImageMagick(photo, options, out)) << options;
        return out;
    }

    // Types a number into the library's dialog and presses OK.
    void Answer(const std::string& number)
    {
        HWND d = ts::harness::FrontDialog();
        ASSERT_TRUE(d) << "no settings dialog";
        ASSERT_TRUE(ts::harness::FillEdit(session, d, 256, number));
        ASSERT_TRUE(ts::harness::ClickItem(session, d, IDOK));
        session.Run();
    }

    std::string photo;
    int saves_ = 0;
};

} // namespace editortest
