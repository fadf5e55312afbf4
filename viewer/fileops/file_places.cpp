/*
 * Answers the copy engine's questions about paths and does its replacing rename. Existence and
 * free names are settled by DOS attribute calls, while identity and replacement go to the host's
 * file system after the DOS names are translated. Failures come back as DOS error numbers, which
 * the engine compares or passes on.
 */
#include "viewer/fileops/file_places.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/kernel/kernel.h"

namespace ts::fileops {

namespace {

char DriveLetter(const std::string& full) { return static_cast<char>(std::toupper(static_cast<unsigned char>(full[0]))); }

// Insists on a drive letter and colon, so that DriveLetter may read the first character.
bool Full(const std::string& path, std::string& full)
{
    return kernel::FullDosPath(path, full) && full.size() >= 2 && full[1] == ':';
}

int DosErrorOf(const std::error_code& ec)
{
    switch (ec.value()) {
    case ENOENT: return DOSERR_FILE_NOT_FOUND;
    case ENOTDIR: return DOSERR_PATH_NOT_FOUND;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    default: return DOSERR_ACCESS_DENIED;
    }
}

} // namespace

int FileExists(const std::string& path)
{
    BYTE attrib = 0;
    const int error = DosGetAttributes(path.c_str(), &attrib);
    if (error) return error;
    return (attrib & (FA_DIREC | FA_LABEL)) ? DOSERR_ACCESS_DENIED : 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::string ha, hb;
    if (!kernel::DosToHostPath(a, ha) || !kernel::DosToHostPath(b, hb)) return false;
    std::error_code ec;
    // A destination that does not exist yet makes this fail or compare unequal; both give false,
    // the usual case for a new file.
    return std::filesystem::equivalent(ha, hb, ec) && !ec;
}

std::string TemporaryBeside(const std::string& beside)
{
    // The separator stays in the directory part: "C:\A\B.TXT" gives "C:\A\", "C:B.TXT" gives "C:",
    // and a bare name gives "", the current directory.
    const std::size_t cut = beside.find_last_of("\\/:");
    const std::string dir = cut == std::string::npos ? std::string() : beside.substr(0, cut + 1);
    for (int n = 0; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "~FC%05d.TMP", n);
        BYTE attrib = 0;
        // Only "file not found" marks a name as free; after other errors the next number is tried.
        if (DosGetAttributes((dir + name).c_str(), &attrib) == DOSERR_FILE_NOT_FOUND) return dir + name;
    }
    return {};
}

int ReplaceByRename(const std::string& from, const std::string& to)
{
    std::string fullFrom, fullTo;
    if (!Full(from, fullFrom) || !Full(to, fullTo)) return DOSERR_PATH_NOT_FOUND;
    // Two letters count as two devices even if the host keeps both on one file system, so a move
    // between them becomes a copy.
    if (DriveLetter(fullFrom) != DriveLetter(fullTo)) return DOSERR_NOT_SAME_DEVICE;
    std::string hostFrom, hostTo;
    if (!kernel::DosToHostPath(fullFrom, hostFrom) || !kernel::DosToHostPath(fullTo, hostTo))
        return DOSERR_PATH_NOT_FOUND;
    // DOS renames refuse an existing target; the host's rename puts the new
    // file in its place atomically.
    std::error_code ec;
    std::filesystem::rename(hostFrom, hostTo, ec);
    return ec ? DosErrorOf(ec) : 0;
}

} // namespace ts::fileops
