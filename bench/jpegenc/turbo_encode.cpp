/*
 * Compresses packed B, G, R rows with libjpeg-turbo into the caller's vector: set up the
 * compressor, feed it one row at a time, finish, then copy the library's memory buffer out and
 * release it.
 */
#include "turbo_encode.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's jpeglib.h is needed (B, G, R input)"
#endif

namespace jpegbench {

bool EncodeWithTurbo(const std::uint8_t* bgr, int width, int height, const unsigned luma[64], const unsigned chroma[64],
    int hSampling, int vSampling, std::vector<std::uint8_t>& out)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &bytes, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    // Needs in_color_space already set, and resets tables, sampling and transform, so the
    // overrides must come after it.
    jpeg_set_defaults(&c);
    c.dct_method = JDCT_ISLOW;
    c.optimize_coding = FALSE;
    // Scale 100 keeps the entries as given; TRUE caps them at 255 for baseline.
    jpeg_add_quant_table(&c, 0, luma, 100, TRUE);
    jpeg_add_quant_table(&c, 1, chroma, 100, TRUE);
    c.comp_info[0].h_samp_factor = hSampling;
    c.comp_info[0].v_samp_factor = vSampling;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bgr + static_cast<std::size_t>(c.next_scanline) * 3 * width);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The buffer jpeg_mem_dest grew survives the destroy and is ours to free, once copied.
    out.assign(bytes, bytes + size);
    std::free(bytes);
    return size > 0;
}

} // namespace jpegbench
