// The encoders' dialogs live in libraries of their own (jpegratio beside
// jpegenc, webpquality beside webpenc), loaded the first time a dialog is
// wanted. A host that only encodes, as tesconv does, never loads them nor
// the window system they need. This test's process links the kernel only,
// so whatever of the window system is loaded, the encoders loaded it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "encoder_test_support.h"
#include "platform/kernel/kernel.h"
#include "platform/user/messages.h"
#include "tests/support/program_dir.h"
#include "viewer/decoders/decode_contract.h"
#include "viewer/encoders/jpegenc/jpegenc_entries.h"
#include "viewer/encoders/webpenc/webpenc_entries.h"

namespace {

using DialogProc = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

bool Loaded(const char* sharedObject)
{
    void* h = dlopen(sharedObject, RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

std::int16_t Ignore(std::int16_t, BYTE*) { return 0; }

struct Encoder {
    const char* library;
    const char* dialogLibrary; // its module name
    const char* dialogProc;
    WORD dialogOrdinal;
    const char* dialogFormat; // the format procedure that asks first
};
const Encoder kEncoders[] = {
    {"jpegenc.dll", "JPEGRATIO", "JPEGRATIOPROC", 6, "ENCODEJPEG"},
    {"webpenc.dll", "WEBPQUALITY", "WEBPQUALITYPROC", 5, "WEBPENCODE"},
};

class DialogLibraries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.ok());
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
        ASSERT_TRUE(ts::kernel::MapDrive('T', dir_.path()));
    }
    void TearDown() override
    {
        ts::kernel::UnmapDrive('T');
        ts::kernel::SetProgramDirectory(TS_PROGRAM_DIR);
    }
    tstest::TempDir dir_{"dialog_libraries"};
};

} // namespace

// Encoding without a dialog, then the dialog procedure: only the procedure
// brings in its library (and with it the window system), and the library
// goes with the encoder.
TEST_F(DialogLibraries, LoadedOnlyWhenADialogIsWanted)
{
    const enctest::Picture picture = enctest::Gradient(40, 30);
    const HINSTANCE jpeg = LoadLibrary("jpegenc.dll"), webp = LoadLibrary("webpenc.dll");
    ASSERT_GE(jpeg, 32);
    ASSERT_GE(webp, 32);
    const auto encodeJpeg = ts::ProcAs<_ENCODEJPEGPROC>(GetProcAddress(jpeg, "_EncodeJpeg"));
    const auto encodeWebp = ts::ProcAs<_ENCODEWEBPPROC>(GetProcAddress(webp, "_ENCODEWEBP"));
    ASSERT_TRUE(encodeJpeg && encodeWebp);
    enctest::Offer(picture);
    EXPECT_EQ(encodeJpeg(Ignore, enctest::HostGet, 40, 30, 2, 7), DEC_OK);
    enctest::Offer(picture);
    EXPECT_EQ(encodeWebp("T:\\A.WEBP", enctest::HostGet, 40, 30, 80), DEC_OK);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "A.WEBP"));
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.library);
        EXPECT_EQ(GetModuleHandle(e.dialogLibrary), 0);
    }
    EXPECT_FALSE(Loaded("libtsuser.so"));
    EXPECT_FALSE(Loaded("libtsgdi.so"));

    // The encoder's export of the dialog procedure, by name and by ordinal,
    // answers as the dialog's own: WM_INITDIALOG sets the focus itself.
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.library);
        const HINSTANCE h = GetModuleHandle(e.library);
        const auto byName = ts::ProcAs<DialogProc>(GetProcAddress(h, e.dialogProc));
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(ts::ProcAs<DialogProc>(GetProcAddress(h, MAKEINTRESOURCE(e.dialogOrdinal))), byName);
        EXPECT_EQ(byName(0, WM_INITDIALOG, 0, 0), TRUE);
        EXPECT_NE(GetModuleHandle(e.dialogLibrary), 0);
    }
    EXPECT_TRUE(Loaded("libtsuser.so"));
    FreeLibrary(jpeg);
    FreeLibrary(webp);
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.library);
        EXPECT_EQ(GetModuleHandle(e.dialogLibrary), 0);
    }
}

// A program directory without the dialog libraries: the formats that ask
// first fail as a dialog that cannot be shown does (no file is made), the
// dialog procedures answer nothing, and encoding without a dialog still works.
TEST_F(DialogLibraries, MissingDialogLibraryFailsTheDialogOnly)
{
    const std::string programDir = dir_ / "bin";
    ASSERT_TRUE(tstest::MirrorProgramDir(TS_PROGRAM_DIR, programDir, {}, {"jpegratio.so", "webpquality.so"}));
    ts::kernel::SetProgramDirectory(programDir);
    const enctest::Picture picture = enctest::Gradient(40, 30);
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.library);
        const HINSTANCE h = LoadLibrary(e.library);
        ASSERT_GE(h, 32);
        const auto format = ts::ProcAs<ENCODEPROC>(GetProcAddress(h, e.dialogFormat));
        const auto proc = ts::ProcAs<DialogProc>(GetProcAddress(h, e.dialogProc));
        ASSERT_TRUE(format && proc);
        enctest::Offer(picture);
        EXPECT_EQ(format(0, "T:\\B.OUT", enctest::HostGet, 40, 30), DEC_NO_MEMORY);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "B.OUT"));
        EXPECT_EQ(proc(0, WM_INITDIALOG, 0, 0), FALSE);
        EXPECT_EQ(GetModuleHandle(e.dialogLibrary), 0);
        FreeLibrary(h);
    }
    const HINSTANCE jpeg = LoadLibrary("jpegenc.dll");
    ASSERT_GE(jpeg, 32);
    const auto encode = ts::ProcAs<_ENCODEJPEGPROC>(GetProcAddress(jpeg, "_EncodeJpeg"));
    ASSERT_NE(encode, nullptr);
    enctest::Offer(picture);
    EXPECT_EQ(encode(Ignore, enctest::HostGet, 40, 30, 2, 7), DEC_OK);
    FreeLibrary(jpeg);
}
