// iconembed: embeds small JPEG thumbnails into the JPEG files of a
// directory, or removes them, for the album program.
#include "platform/win16.h"
#include "viewer/tools/iconembed/embed_dialog.h"
#include "viewer/tools/iconembed/embed_libraries.h"

namespace iconembed {

// The state belongs to the calling thread, so the library callbacks must run on the thread that
// started the decoder or encoder to find the same Embedder.
Embedder& TaskEmbedder()
{
    thread_local Embedder embedder;
    return embedder;
}

std::string Sjis(const char* utf8)
{
    std::string out;
    ts::text::Utf8ToSjis(utf8, out);
    return out;
}

} // namespace iconembed

namespace {

using namespace iconembed;

void RememberProgram(HINSTANCE instance)
{
    Embedder& e = TaskEmbedder();
    e = Embedder{};
    e.instance = instance;
    char path[260];
    int n = GetModuleFileName(instance, path, sizeof path);
    std::string p(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    // The separator is kept: "C:\TV\ICONEMBED.EXE" gives "C:\TV\", to which file names are simply
    // appended. Without any path the directory stays empty.
    std::size_t slash = p.find_last_of("\\/:");
    e.programDir = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    e.language = GetSystemMetrics(SM_DBCSENABLED) ? 0 : 1;
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Must come first, as ReadSettings and BindLibraries build their paths from programDir.
    // ReleaseLibraries runs even after a failed binding, because some libraries may already be
    // loaded.
    RememberProgram(instance);
    ReadSettings();
    if (BindLibraries()) RunDialog();
    ReleaseLibraries();
    return 0;
}

const ts::ModuleExport kExports[] = {
    {"DECODEPUT", 0, reinterpret_cast<void*>(&DECODEPUT)},
    {"ENCODEGET", 0, reinterpret_cast<void*>(&ENCODEGET)},
    {"ENCODESAVE", 0, reinterpret_cast<void*>(&ENCODESAVE)},
};

} // namespace

TS_PROGRAM("ICONEMBED", kExports, WinMain)
