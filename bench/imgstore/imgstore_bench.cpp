// A 4000 x 3000 picture (12 megapixels) scaled to a screen-sized window and
// back up, copied at its own size, turned a quarter, and dithered for an
// 8-bit screen, and put into a screen bitmap. Each should take a small part
// of the picture's decode.
#include <benchmark/benchmark.h>

#include <vector>

#include "viewer/app/imgstore/image_store.h"
#include "viewer/app/imgstore/picture_edit.h"
#include "viewer/app/imgstore/picture_table.h"
#include "viewer/app/imgstore/resample.h"
#include "platform/gdi/surface_dc.h"
#include "viewer/app/picdisp/display_bitmaps.h"
#include "viewer/app/picdisp/display_colours.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Built on the first call and shared by the benchmarks after that. Callers fetch it before their
// timed loop, so making it is not measured.
const std::vector<BYTE>& Photo()
{
    static const std::vector<BYTE> photo = [] {
        // Lines are ImageLineBytes(kWidth) apart, and code that walks the picture must step by
        // that and not by kWidth * 3.
        std::vector<BYTE> b(static_cast<std::size_t>(ImageLineBytes(kWidth)) * kHeight);
        std::uint32_t seed = 1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 3; ++x) {
                // A linear congruential generator with a fixed seed: unsigned overflow wraps by
                // definition, so the picture is the same on each run.
                seed = seed * 1103515245u + 12345u;
                b[static_cast<std::size_t>(y) * ImageLineBytes(kWidth) + x] =
                    static_cast<BYTE>((x / 3 + y) / 16 + ((seed >> 16) & 31));
            }
        return b;
    }();
    return photo;
}

// Takes the resampled lines and drops them. Touching one byte keeps the compiler from discarding
// the work and adds next to no time of its own.
std::int16_t Swallow(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t, BYTE FAR* bits)
{
    benchmark::DoNotOptimize(bits[0]);
    return 0;
}

// Scales the first sw x sh pixels of the photo to tw x th. The line distance stays that of the
// full picture, so a smaller sw x sh selects a crop without copying it.
void Resize(benchmark::State& state, int sw, int sh, int tw, int th)
{
    const std::vector<BYTE>& photo = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(imgstore::ResampleBlock(photo.data(), ImageLineBytes(kWidth), sw, sh, tw, th, Swallow));
    // Items are source pixels, not target pixels: BM_EnlargeCrop counts 750000 for each pass
    // though it asks for 12 million, so its rate can't be set beside the others directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(sw) * sh);
}

void BM_ShrinkToWindow(benchmark::State& state) { Resize(state, kWidth, kHeight, 1024, 768); }
void BM_ShrinkToThumbnail(benchmark::State& state) { Resize(state, kWidth, kHeight, 200, 150); }
void BM_SameSize(benchmark::State& state) { Resize(state, kWidth, kHeight, kWidth, kHeight); }
// Four times in each direction: 1000 to 4000 and 750 to 3000.
void BM_EnlargeCrop(benchmark::State& state) { Resize(state, 1000, 750, kWidth, kHeight); }
BENCHMARK(BM_ShrinkToWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkToThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnlargeCrop)->Unit(benchmark::kMillisecond);

void BM_RotateLeft(benchmark::State& state)
{
    // Held until the function returns, so adding, editing and removing the picture happen under
    // one lock and taking it is not timed.
    std::lock_guard<std::mutex> guard(imgstore::TableLock());
    const std::int16_t h = imgstore::AddPicture(kWidth, kHeight);
    imgstore::Picture& p = *imgstore::FindPicture(h);
    // Each pass edits the same picture again, so it starts from the result of the pass before. A
    // quarter turn keeps the number of pixels, so the item count below holds for all passes.
    for (auto _ : state) benchmark::DoNotOptimize(imgstore::EditPicture(p, IMAGE_ROTATE_LEFT));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWidth) * kHeight);
    imgstore::RemovePicture(h);
}
BENCHMARK(BM_RotateLeft)->Unit(benchmark::kMillisecond);

void BM_DitherForEightBits(benchmark::State& state)
{
    const std::vector<BYTE>& photo = Photo();
    // Made once, outside the timed loop, so its set-up cost is left out.
    const picdisp::CubeDither dither(6);
    // One byte per pixel for a single line; each line overwrites the last.
    std::vector<BYTE> out(kWidth);
    for (auto _ : state)
        for (int y = 0; y < kHeight; ++y) {
            dither.line(photo.data() + static_cast<std::size_t>(y) * ImageLineBytes(kWidth), kWidth, y, out.data());
            benchmark::DoNotOptimize(out[0]);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWidth) * kHeight);
}
BENCHMARK(BM_DitherForEightBits)->Unit(benchmark::kMillisecond);

// The picture put into a screen bitmap in 16-line strips, as the viewer
// draws during the decode, at 24 and 8 bits (argument).
void BM_PutIntoScreenBitmap(benchmark::State& state)
{
    // The screen's depth is set before the device context and bitmap are made from it. The library
    // may call this function several times, so everything is built here and taken down at the end.
    ts::gdi::InitScreen(1024, 768, static_cast<int>(state.range(0)));
    std::lock_guard<std::mutex> guard(imgstore::TableLock());
    const std::int16_t h = imgstore::AddPicture(kWidth, kHeight);
    imgstore::Picture& p = *imgstore::FindPicture(h);
    // Copies the photo with its line padding, so p.bits has to use the same line distance.
    std::copy(Photo().begin(), Photo().end(), p.bits);
    // Taken after the table lock and released before it, since locals are destroyed in reverse
    // order.
    std::lock_guard<std::mutex> bitmaps(picdisp::BitmapsLock());
    const HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const HBITMAP bmp = picdisp::AddBitmap(screen, kWidth, kHeight);
    picdisp::DisplayBitmap& b = *picdisp::FindBitmapRecord(bmp);
    for (auto _ : state)
        for (int y = 0; y < kHeight; y += 16) benchmark::DoNotOptimize(picdisp::PutLines(b, y, 16, p.bits));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWidth) * kHeight);
    // Leaves no bitmap or palette of this depth behind for the run with the next argument. b and p
    // must not be used beyond the removals.
    picdisp::RemoveAllBitmaps();
    picdisp::DeleteDisplayPalettes();
    DeleteDC(screen);
    imgstore::RemovePicture(h);
}
BENCHMARK(BM_PutIntoScreenBitmap)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
