// Whether the drive that will hold a file has room for the image.
#include <cctype>
#include <cstring>

#include "editor/core/TDib.h"
#include "platform/kernel/file.h"

int TDib::CheckFreeSpace(char* path)
{
    if (!path || std::strlen(path) >= 260) return 0;
    char drive[8] = {}, dir[512] = {}, name[512] = {}, ext[512] = {};
    DosSplitPath(path, drive, dir, name, ext);
    int number = 0;  // the current drive
    if (drive[0]) {
        int letter = std::toupper(static_cast<unsigned char>(drive[0]));
        if (letter < 'A' || letter > 'Z') return 0;
        number = letter - 'A' + 1;
    }
    DOSDISKFREE info{};
    if (DosGetDiskFree(number, &info) != 0) return 0;
    // 64 bits: free space of 4 GiB and more must not wrap.
    std::uint64_t freeBytes = std::uint64_t(info.freeClusters) * info.bytesPerSector * info.sectorsPerCluster;
    return freeBytes >= BlockBytes() + ts::dib::kFileHeaderSize ? 1 : 0;
}
