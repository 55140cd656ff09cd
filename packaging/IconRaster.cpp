/*
 * Scales an icon to a square of any size by picking, for each target pixel, one pixel of a source
 * image, with no blending. render() chooses the source image once, then turns its rows of
 * hexadecimal digits into colours through that image's palette.
 */
#include "packaging/IconRaster.h"

#include <cassert>
#include <utility>

namespace {

// Prefers the widest image whose width divides size, so that pixels scale evenly, then the widest
// not above size, then the smallest. With widths 16 and 32, size 48 takes 16 (three times), 40
// takes 32 and 8 takes 16. Widths must not be zero.
const IconImage& sourceFor(const IconGroup& group, int size)
{
    const IconImage* divisor = nullptr;
    const IconImage* noBigger = nullptr;
    const IconImage* smallest = nullptr;
    for (const IconImage& image : group.images) {
        if (size % image.width == 0 && (divisor == nullptr || image.width > divisor->width)) {
            divisor = &image;
        }
        if (image.width <= size && (noBigger == nullptr || image.width > noBigger->width)) {
            noBigger = &image;
        }
        if (smallest == nullptr || image.width < smallest->width) {
            smallest = &image;
        }
    }
    // smallest is set: render's precondition is a group with an image.
    const IconImage* chosen = divisor != nullptr ? divisor : noBigger != nullptr ? noBigger : smallest;
    return *chosen;  // NOLINT(clang-analyzer-core.uninitialized.UndefReturn)
}

// The palette index of one pixel: a hexadecimal digit.
int paletteIndex(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    assert(digit >= 'a' && digit <= 'f' && "icon rows are lower-case hexadecimal digits");
    return digit - 'a' + 10;
}

}  // namespace

IconRaster IconRaster::render(const IconGroup& group, int size)
{
    assert(size > 0 && !group.images.empty() && "an icon of at least one pixel from a group with an image");
    const IconImage& source = sourceFor(group, size);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        // Multiplying before dividing keeps the fraction, and y < size keeps the row below the
        // height: from 32 rows to 48, y = 47 gives 1504 / 48 = 31.
        const char* row = source.rows[static_cast<std::size_t>(y * source.height / size)];
        for (int x = 0; x < size; ++x) {
            const int index = paletteIndex(row[x * source.width / size]);
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)]
                = source.palette[static_cast<std::size_t>(index)];
        }
    }
    return IconRaster(size, std::move(pixels));
}

IconRaster::IconRaster(int size, std::vector<std::uint32_t> pixels) : m_size(size), m_pixels(std::move(pixels)) {}
