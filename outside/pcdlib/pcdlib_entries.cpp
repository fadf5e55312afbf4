// The seven entries of the access library over a small table of open pacs.
#include <array>

#include "common/imaging/bounded_reader.h"
#include "outside/pcdlib/image_pac.h"
#include "outside/pcdlib/pac_picture.h"
#include "outside/pcdlib/pcdlib.h"
#include "platform/kernel/file.h"

namespace {

// The default values are those of a free slot; the other fields count only while used is set.
struct OpenPac {
    bool used = false;
    HFILE file = HFILE_ERROR;
    pcd::Turn turn = pcd::Turn::None;
    std::int16_t resolution = PCD_BASE;
};

// The library's callers share it, as they share the library.
std::array<OpenPac, kPcdMaxOpen> gPacs;

// A handle is the slot's index plus one, so 0 never names a pac and handle 1 is gPacs[0]. The
// range is tested before the table is indexed. A closed handle is refused until its slot is taken
// again, when the same number names the new pac.
OpenPac* PacOf(WORD handle)
{
    if (handle < 1 || handle > gPacs.size() || !gPacs[handle - 1].used)
        return nullptr;
    return &gPacs[handle - 1];
}

// The stored level a resolution is made from, and the scale applied to it.
int LevelOf(std::int16_t resolution) { return resolution > PCD_BASE ? 2 : resolution - 1; }
// Resolution 4 takes level 2 at scale 2, so 768 x 512 becomes 1536 x 1024; resolutions 1 to 3 keep
// scale 1.
int ScaleOf(std::int16_t resolution) { return resolution == PCD_16BASE ? 4 : resolution == PCD_4BASE ? 2 : 1; }

} // namespace

// The slot is filled only after the header has been accepted, so a failed open leaves the table as
// it was and, given valid pointers, *handle at 0.
std::int16_t PCDopen(LPCSTR path, WORD FAR* handle)
{
    if (path == nullptr || handle == nullptr)
        return PCD_ERR_ARGUMENT;
    *handle = 0;
    // The slot is sought before the file is opened, so a full table leaves no file to close.
    OpenPac* slot = nullptr;
    for (OpenPac& p : gPacs)
        if (!p.used) {
            slot = &p;
            break;
        }
    if (slot == nullptr)
        return PCD_ERR_HANDLE;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return PCD_ERR_OPEN;
    ts::imaging::FileSource source(file);
    ts::imaging::BoundedReader reader(source);
    std::optional<pcd::PacHeader> header = pcd::ReadPacHeader(reader);
    // No slot owns the file yet, so it must be closed here.
    if (!header) {
        _lclose(file);
        return PCD_ERR_NOT_PAC;
    }
    *slot = OpenPac{true, file, header->turn, PCD_BASE};
    *handle = static_cast<WORD>(slot - gPacs.data() + 1);
    return PCD_OK;
}

// A refused value leaves the earlier choice in force.
std::int16_t PCDsetResolution(WORD handle, std::int16_t resolution)
{
    OpenPac* pac = PacOf(handle);
    if (pac == nullptr)
        return PCD_ERR_HANDLE;
    if (resolution < PCD_BASE16 || resolution > PCD_16BASE)
        return PCD_ERR_ARGUMENT;
    pac->resolution = resolution;
    return PCD_OK;
}

// Worked out from the level table and the turn without reading the file, so it can succeed for a
// level that PCDloadImage then reports as PCD_ERR_NO_IMAGE. Base/16 with a quarter turn gives 128
// x 192.
std::int16_t PCDgetSize(WORD handle, RECT FAR* rect)
{
    OpenPac* pac = PacOf(handle);
    if (pac == nullptr)
        return PCD_ERR_HANDLE;
    if (rect == nullptr)
        return PCD_ERR_ARGUMENT;
    const pcd::PictureSize size =
        pcd::DeliveredSize(pcd::kStoredLevels[LevelOf(pac->resolution)], ScaleOf(pac->resolution), pac->turn);
    *rect = RECT{0, 0, static_cast<std::int16_t>(size.width), static_cast<std::int16_t>(size.height)};
    return PCD_OK;
}

// The format is only checked, not stored, so loading does not depend on this call.
std::int16_t PCDsetFormat(WORD handle, std::int16_t format)
{
    if (PacOf(handle) == nullptr)
        return PCD_ERR_HANDLE;
    return format == PCD_FORMAT_RGB24 ? PCD_OK : PCD_ERR_ARGUMENT;
}

// Each call reads the level afresh and keeps no copy. *dib is cleared before the handle is
// checked, so the later error returns leave it 0.
std::int16_t PCDloadImage(WORD handle, std::int16_t, std::int16_t, HGLOBAL FAR* dib)
{
    if (dib == nullptr)
        return PCD_ERR_ARGUMENT;
    *dib = 0;
    OpenPac* pac = PacOf(handle);
    if (pac == nullptr)
        return PCD_ERR_HANDLE;
    ts::imaging::FileSource source(pac->file);
    ts::imaging::BoundedReader reader(source);
    std::optional<pcd::LevelPlanes> planes = pcd::ReadLevel(reader, LevelOf(pac->resolution));
    if (!planes)
        return PCD_ERR_NO_IMAGE;
    *dib = pcd::BuildPackedDib(std::move(*planes), ScaleOf(pac->resolution), pac->turn);
    return *dib != 0 ? PCD_OK : PCD_ERR_MEMORY;
}

// Resetting the slot frees it for the next PCDopen and makes a second close return PCD_ERR_HANDLE.
std::int16_t PCDclose(WORD handle)
{
    OpenPac* pac = PacOf(handle);
    if (pac == nullptr)
        return PCD_ERR_HANDLE;
    _lclose(pac->file);
    *pac = OpenPac{};
    return PCD_OK;
}

std::int16_t PCDfreePalette(HPALETTE) { return PCD_OK; }
