/*
 * Decodes the header, then the pixels, and sets width and height only after both succeed.
 */
#include "png_picture.h"

#include <png.h>

Picture ReadPng(const std::string &path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    // PNG_IMAGE_SIZE below depends on this: 2x3 pixels take 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        // Callers take empty rgba as failure.
        p.rgba.clear();
        return p;
    }
    p.width = (int)image.width;
    p.height = (int)image.height;
    return p;
}
