#pragma once
// An image of an icon group drawn at a square size in pixels, as pixel art:
// every source pixel becomes a block of whole pixels, never a blend. The
// source is the group's largest image whose size divides the wanted size
// (16 px at 48, 32 px at 64); when none does, the largest image no bigger,
// scaled by nearest neighbour.

#include "platform/window/Resource.h"

#include <cstdint>
#include <vector>

class IconRaster {
public:
    // size is 1 or more; group has at least one image.
    static IconRaster render(const IconGroup& group, int size);

    int size() const { return m_size; }
    // size * size values 0xAARRGGBB, row by row from the top.
    const std::vector<std::uint32_t>& pixels() const { return m_pixels; }

private:
    IconRaster(int size, std::vector<std::uint32_t> pixels);

    int m_size;
    std::vector<std::uint32_t> m_pixels;
};
