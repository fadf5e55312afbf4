/*
 * Turns an image pac's bytes into a display turn and separate planes, in two steps that share no
 * state. One checks the signature and takes the turn from the attribute byte; the other copies one
 * stored level out of its line-pair interleaving. Both test the file's extent before reading and
 * return nothing when it falls short.
 */
#include "outside/pcdlib/image_pac.h"

#include <cstring>

#include "common/imaging/bounded_reader.h"

namespace pcd {

std::optional<PacHeader> ReadPacHeader(ts::imaging::BoundedReader& file)
{
    // The array's size counts its closing zero byte, so 8 - 1 = 7 bytes are compared.
    constexpr std::size_t kLength = sizeof kSignature - 1;
    // One test covers both reads, since the signature ends well before the attribute byte.
    if (!file.holds(0, kAttributeOffset + 1))
        return std::nullopt;
    BYTE signature[kLength];
    file.readAt(kSignatureOffset, signature, kLength);
    if (std::memcmp(signature, kSignature, kLength) != 0)
        return std::nullopt;
    BYTE attributes = 0;
    file.readAt(kAttributeOffset, &attributes, 1);
    return PacHeader{static_cast<Turn>(attributes & 3)};
}

std::optional<LevelPlanes> ReadLevel(ts::imaging::BoundedReader& file, int level)
{
    if (level < 0 || level >= static_cast<int>(std::size(kStoredLevels)))
        return std::nullopt;
    const StoredLevel& stored = kStoredLevels[level];
    const std::uint64_t start = static_cast<std::uint64_t>(stored.firstSector) * kSectorBytes;
    const std::uint64_t bytes = LevelBytes(stored);
    if (!file.holds(start, bytes))
        return std::nullopt;
    std::vector<BYTE> raw(bytes);
    if (file.readAt(start, raw.data(), raw.size()) != raw.size())
        return std::nullopt;

    const std::size_t w = static_cast<std::size_t>(stored.width);
    const std::size_t h = static_cast<std::size_t>(stored.height);
    LevelPlanes planes;
    planes.width = stored.width;
    planes.height = stored.height;
    planes.y.resize(w * h);
    planes.c1.resize(w * h / 4);
    planes.c2.resize(w * h / 4);
    const BYTE* in = raw.data();
    // Each pass takes 3 * w bytes: for 192 x 128 that is 384 + 96 + 96 = 576, and 64 passes use up
    // all 36,864.
    for (std::size_t pair = 0; pair < h / 2; ++pair) {
        std::memcpy(&planes.y[2 * pair * w], in, 2 * w);
        in += 2 * w;
        std::memcpy(&planes.c1[pair * w / 2], in, w / 2);
        in += w / 2;
        std::memcpy(&planes.c2[pair * w / 2], in, w / 2);
        in += w / 2;
    }
    return planes;
}

} // namespace pcd
