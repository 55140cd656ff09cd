#pragma once
// Encodes an image as a PNG file: 8-bit RGBA, no interlacing, the pixel rows
// deflated by zlib. Enough for the program's icons; nothing is read back.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class PngWriter {
public:
    // pixels: width * height values 0xAARRGGBB, row by row from the top.
    // width and height are 1 or more. Returns the whole file's bytes.
    static std::vector<unsigned char> encode(int width, int height, std::span<const std::uint32_t> pixels);

    // Writes encode(...) to path, replacing it. Returns false when the file
    // cannot be written completely (a partial file is removed).
    static bool write(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels);
};
