/*
 * Converts the dialog's big and small icons to RGBA once, at construction, and keeps them until
 * they are given to a window. add looks up the image, skips missing or repeated ones, and has rgba
 * expand the palette digits into bytes. applyTo only collects pointers to the finished images.
 */
#include "platform/backend/desktop/WindowIcons.h"

#include "platform/window/DialogWindow.h"
#include "platform/window/Resource.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <cstring>

// Fl_RGB_Image refers to the pixel buffer without copying it, so both live together here; declared
// last, the image is destroyed before its pixels.
struct WindowIcons::Image {
    const IconImage* source;
    std::vector<unsigned char> pixels;
    std::unique_ptr<Fl_RGB_Image> image;
};

namespace {

int hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    // Any other character counts as index 0, so the result stays within 0 to 15.
    return 0;
}

}  // namespace

WindowIcons::WindowIcons(const DialogWindow& dialog)
{
    add(dialog.icon(ICON_BIG), 32);
    add(dialog.icon(ICON_SMALL), 16);
}

// Defined here because destroying the vector's elements needs the complete Image type.
WindowIcons::~WindowIcons() = default;

void WindowIcons::add(HICON icon, int size)
{
    const IconImage* source = AfxIconImage(icon, size, size);
    if (source == nullptr)
        return;
    // Both icons may resolve to the same source image; it is then kept once.
    for (const auto& image : m_images) {
        if (image->source == source)
            return;
    }
    auto image = std::make_unique<Image>();
    image->source = source;
    image->pixels = rgba(*source);
    // The pixels must be filled and in their final place before this takes their address.
    image->image = std::make_unique<Fl_RGB_Image>(image->pixels.data(), source->width, source->height, 4);
    m_images.push_back(std::move(image));
}

void WindowIcons::applyTo(Fl_Window& window) const
{
    if (m_images.empty())
        return;
    std::vector<const Fl_RGB_Image*> images;
    for (const auto& image : m_images)
        images.push_back(image->image.get());
    window.icons(images.data(), static_cast<int>(images.size()));
}

std::vector<unsigned char> WindowIcons::rgba(const IconImage& image)
{
    // Starts as all zeros, so rows that are absent, null or too short leave fully transparent
    // pixels.
    std::vector<unsigned char> pixels(
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    for (int row = 0; row < image.height && static_cast<std::size_t>(row) < image.rows.size(); ++row) {
        const char* digits = image.rows[static_cast<std::size_t>(row)];
        const std::size_t length = digits != nullptr ? std::strlen(digits) : 0;
        for (int column = 0; column < image.width && static_cast<std::size_t>(column) < length; ++column) {
            // The palette holds alpha in the top byte, while FLTK wants it last: 0x80FF4020
            // becomes the bytes FF, 40, 20, 80.
            const std::uint32_t argb = image.palette[static_cast<std::size_t>(hexDigit(digits[column]))];
            unsigned char* pixel = &pixels[(static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width)
                                               + static_cast<std::size_t>(column))
                * 4];
            pixel[0] = static_cast<unsigned char>(argb >> 16);
            pixel[1] = static_cast<unsigned char>(argb >> 8);
            pixel[2] = static_cast<unsigned char>(argb);
            pixel[3] = static_cast<unsigned char>(argb >> 24);
        }
    }
    return pixels;
}
