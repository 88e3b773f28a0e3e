// PNG pictures as the tests look at them: read with libpng into 8-bit RGBA.
#ifndef TESTS_PNG_PICTURE_H
#define TESTS_PNG_PICTURE_H

#include <string>
#include <vector>

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows from the top
    const unsigned char *At(int x, int y) const { return &rgba[4 * ((size_t)y * width + x)]; }
};

// An empty picture when the file does not read as PNG.
Picture ReadPng(const std::string &path);

#endif
