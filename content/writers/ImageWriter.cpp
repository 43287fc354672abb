/*
 * Encodes RGBA images as PNG, JPEG or BMP, decodes PNG, and saves the results to files. The
 * encoders return the file's bytes in memory, and the write functions hand those to SaveFile. PNG
 * encoding goes through the platform encoder, JPEG and PNG decoding use libjpeg and libpng
 * directly, and BMP is assembled by hand. JPEG and BMP drop the alpha channel.
 */
#include "content/writers/ImageWriter.h"

#include "platform/image/PngEncoder.h"

#include <png.h>
#include <stdio.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace content {

// The fill is packed as 0xRRGGBBAA: 0xFF8000FF gives the bytes 255, 128, 0, 255. The cast comes
// first so that the size is multiplied as size_t, not int.
Image::Image(int w, int h, std::uint32_t fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = (fill >> 24) & 0xff;
        rgba[i + 1] = (fill >> 16) & 0xff;
        rgba[i + 2] = (fill >> 8) & 0xff;
        rgba[i + 3] = fill & 0xff;
    }
}

namespace {

// Read position over bytes owned by the caller of ReadPng.
struct PngSource {
    const Bytes* data;
    std::size_t position;
};

void PngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in ReadPng, so the copy below runs
    // only when enough bytes remain.
    if (source->position + length > source->data->size()) png_error(png, "truncated");
    std::memcpy(data, source->data->data() + source->position, length);
    source->position += length;
}

std::string Extension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    // tolower needs a value in the unsigned char range; a plain char could be negative.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

Bytes EncodePng(const Image& image, bool alpha) {
    // The game's pictures decode at every start: each is kept in its smallest layout.
    return platform::EncodePng(image.width, image.height, image.rgba.data(), alpha, platform::PngPacking::Smallest);
}

bool ReadPng(const Bytes& data, Image& image) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{&data, 0};
    // libpng reports errors by jumping here, so this must be set before the first read call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, PngRead);
    png_read_info(png, info);
    // These conversions bring the various PNG layouts to 8-bit RGBA, the layout Image holds:
    // palettes and low bit depths are expanded, 16-bit samples cut to 8, grey spread to three
    // channels, and opaque alpha added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    // Applies the conversions to the row layout; it has to precede the row reads, which write
    // width x 4 bytes into the image.
    png_read_update_info(png, info);
    image = Image(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)));
    for (int y = 0; y < image.height; ++y) png_read_row(png, image.At(0, y), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Bytes EncodeJpeg(const Image& image, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer, libjpeg allocates the output itself and leaves freeing it to the caller.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* src = image.At(0, static_cast<int>(cinfo.next_scanline));
        // Repacks four bytes per pixel into three, leaving the alpha out.
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = src[x * 4 + c];
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The size is final only after jpeg_finish_compress has flushed the last data, and the copy
    // must be made before the buffer is freed.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

Bytes EncodeBmp(const Image& image) {
    ByteBuffer out;
    // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and is stored as 16.
    const int rowSize = (image.width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowSize) * image.height;
    out.Text("BM");
    // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes in all. A 5
    // x 2 image has 32 data bytes and a file size of 86.
    out.U32(54 + dataSize);
    out.U32(0);
    out.U32(54);
    out.U32(40);
    out.I32(image.width);
    out.I32(image.height);  // positive: rows stored bottom up
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(dataSize);
    out.I32(2835);
    out.I32(2835);
    out.U32(0);
    out.U32(0);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t* src = image.At(0, y);
        for (int x = 0; x < image.width; ++x) {
            // BMP stores blue, green, red, the reverse of the image's order.
            out.U8(src[x * 4 + 2]);
            out.U8(src[x * 4 + 1]);
            out.U8(src[x * 4]);
        }
        for (int pad = image.width * 3; pad < rowSize; ++pad) out.U8(0);
    }
    return out.bytes;
}

bool WritePng(const std::string& path, const Image& image, bool alpha) {
    Bytes bytes = EncodePng(image, alpha);
    // An empty encoding counts as failure, and nothing is saved.
    return !bytes.empty() && SaveFile(path, bytes);
}

bool WriteJpeg(const std::string& path, const Image& image, int quality) {
    return SaveFile(path, EncodeJpeg(image, quality));
}

bool WriteBmp(const std::string& path, const Image& image) { return SaveFile(path, EncodeBmp(image)); }

bool WriteImage(const std::string& path, const Image& image) {
    std::string ext = Extension(path);
    if (ext == "jpg" || ext == "jpeg") return WriteJpeg(path, image);
    if (ext == "bmp") return WriteBmp(path, image);
    // Any other extension, or none, also ends up as PNG.
    return WritePng(path, image, true);
}

}  // namespace content
