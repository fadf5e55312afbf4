#include "tools/tesconv/conversions.h"

#include <thread>

#include "tools/tesconv/picture.h"
#include "tools/tesconv/picture_band.h"
#include "tools/tesconv/raster_file.h"

namespace {

// Pictures up to 256 x 256 are decoded whole before they are encoded: the
// decoder's thread would take longer to start than the two could overlap.
constexpr std::size_t kSmallPictureBytes = 3 * 256 * 256;

// The one conversion running: the decoder's and encoder's callbacks carry no
// context of their own.
RasterFile* gRaster = nullptr;
PictureBand* gBand = nullptr;

std::int16_t PutToRaster(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE FAR* bits)
{
    return gRaster->put(x, y, w, h, lineBytes, bits);
}

std::int16_t PutToBand(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE FAR* bits)
{
    return gBand->put(x, y, w, h, lineBytes, bits);
}

std::int16_t GetFromBand(
    std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::int16_t lineBytes, BYTE* bits)
{
    return gBand->get(x, y, w, h, lineBytes, bits);
}

std::int16_t SizeOf(IMAGEDECODEPROC decoder, const std::string& dosInput, DECODESIZE& size)
{
    if (std::int16_t r = decoder(0, dosInput.c_str(), DECODE_INFO, &size)) return r;
    return size.width > 0 && size.height > 0 ? DEC_OK : DEC_UNSUPPORTED;
}

std::int16_t StreamToRaster(
    IMAGEDECODEPROC decoder, const std::string& dosInput, const OutputWriter& writer, const std::string& dosOutput)
{
    DECODESIZE size{};
    if (std::int16_t r = SizeOf(decoder, dosInput, size)) return r;
    RasterLayout layout;
    if (!writer.layout(size.width, size.height, layout)) return DEC_DISK_FULL;
    RasterFile file(dosOutput, layout, size.width, size.height);
    gRaster = &file;
    const std::int16_t decoded = decoder(0, dosInput.c_str(), DECODE_PIXELS, reinterpret_cast<void FAR*>(&PutToRaster));
    gRaster = nullptr;
    const std::int16_t written = file.finish();
    // A write that failed stops the decode with its own result.
    return written != DEC_OK ? written : decoded;
}

// The encoder on this thread, the decoder on its own. False in `inOrder`
// when the decoder delivered out of order or could not be started (nothing
// is decided then).
std::int16_t PullThroughBand(IMAGEDECODEPROC decoder, ROWDECODEPROC rowDecoder, const std::string& dosInput,
    const OutputWriter& writer, const std::string& dosOutput, const DECODESIZE& size, bool& inOrder)
{
    PictureBand band(size.width, size.height);
    gBand = &band;
    std::thread decoding;
    try {
        decoding = std::thread([&] {
            band.decoded(rowDecoder
                    ? rowDecoder(dosInput.c_str(), band)
                    : decoder(0, dosInput.c_str(), DECODE_PIXELS, reinterpret_cast<void FAR*>(&PutToBand)));
        });
    } catch (...) {
        gBand = nullptr;
        inOrder = false; // no thread to be had: the picture is taken whole
        return DEC_OK;
    }
    const std::int16_t encoded = writer.pull(GetFromBand, size.width, size.height, dosOutput);
    band.abandon();
    decoding.join();
    gBand = nullptr;
    inOrder = !band.outOfOrder();
    return encoded;
}

std::int16_t PullFromPicture(
    IMAGEDECODEPROC decoder, const std::string& dosInput, const OutputWriter& writer, const std::string& dosOutput)
{
    Picture picture;
    if (std::int16_t r = DecodePicture(decoder, dosInput.c_str(), picture)) return r;
    OfferPicture(&picture);
    const std::int16_t r = writer.pull(GetFromPicture, picture.width, picture.height, dosOutput);
    OfferPicture(nullptr);
    return r;
}

} // namespace

std::int16_t ConvertPicture(IMAGEDECODEPROC decoder, ROWDECODEPROC rowDecoder, const std::string& dosInput,
    const OutputWriter& writer, const std::string& dosOutput)
{
    if (writer.layout) return StreamToRaster(decoder, dosInput, writer, dosOutput);
    if (writer.topDown) {
        DECODESIZE size{};
        if (std::int16_t r = SizeOf(decoder, dosInput, size)) return r;
        if (3 * std::size_t(size.width) * std::size_t(size.height) <= kSmallPictureBytes)
            return PullFromPicture(decoder, dosInput, writer, dosOutput);
        bool inOrder = true;
        const std::int16_t r = PullThroughBand(decoder, rowDecoder, dosInput, writer, dosOutput, size, inOrder);
        if (inOrder) return r;
    }
    return PullFromPicture(decoder, dosInput, writer, dosOutput);
}
