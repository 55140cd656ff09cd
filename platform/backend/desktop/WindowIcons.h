#pragma once
// The dialog's icons (WM_SETICON's ICON_BIG and ICON_SMALL) as images for the
// window manager: each palette-indexed image becomes an RGBA image.

#include "platform/base/WinTypes.h"

#include <memory>
#include <vector>

class DialogWindow;
class Fl_RGB_Image;
class Fl_Window;
struct IconImage;

class WindowIcons {
public:
    // The big icon's 32 x 32 image and the small icon's 16 x 16 image (or the
    // nearest each group holds); none when the dialog has no icons.
    explicit WindowIcons(const DialogWindow& dialog);
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;

    // Hands the images to the window; call before it is shown. FLTK copies them.
    void applyTo(Fl_Window& window) const;

    // RGBA pixels of a palette image, row by row.
    static std::vector<unsigned char> rgba(const IconImage& image);

private:
    struct Image;
    void add(HICON icon, int size);

    std::vector<std::unique_ptr<Image>> m_images;
};
