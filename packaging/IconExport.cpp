// quorvel-icons: writes the program's icon, group 128, as the hicolor theme's
// PNG files, OUTPUT/<size>x<size>/apps/quorvel.png for every size the
// desktop asks for. Run by the build; not installed.

#include "packaging/IconRaster.h"
#include "packaging/PngWriter.h"
#include "res/EditorResources.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The --help text in main spells these sizes out again, so a change here needs one there too.
constexpr std::array kSizes = {16, 32, 48, 64, 128, 256};

constexpr const char* kUsage = "usage: quorvel-icons OUTPUT_FOLDER";

// Works through the sizes in order and returns 1 at the first failure; icons already written for
// smaller sizes stay in place.
int exportIcons(const std::filesystem::path& output)
{
    for (const int size : kSizes) {
        std::string name = std::to_string(size);
        name += 'x';
        name += std::to_string(size);
        const std::filesystem::path folder = output / name / "apps";
        std::error_code error;
        // With an error_code the call reports failure through it instead of throwing, and folders
        // that already exist are no error, so the export can be run again over its earlier output.
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "quorvel-icons: %s: %s\n", folder.c_str(), error.message().c_str());
            return 1;
        }
        const IconRaster raster = IconRaster::render(kEditorIcon, size);
        const std::filesystem::path file = folder / "quorvel.png";
        // The raster is square, so its one size serves as both width and height.
        if (!PngWriter::write(file, raster.size(), raster.size(), raster.pixels())) {
            std::fprintf(stderr, "quorvel-icons: %s: %s\n", file.c_str(), std::strerror(errno));
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Exit status: 0 written, 1 a file could not be written, 2 bad arguments.
int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::printf("%s\nWrites icon group 128 as <size>x<size>/apps/quorvel.png for the sizes"
                    " 16, 32, 48, 64, 128 and 256.\n",
            kUsage);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("quorvel-icons %s\n", QUORVEL_VERSION);
        return 0;
    }
    // The count is tested first, so argv[1] is read only when it exists. A leading '-' is refused
    // so that a mistyped option does not become a folder name; such a folder can still be given as
    // "./-name".
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "%s\n", kUsage);
        return 2;
    }
    return exportIcons(argv[1]);
}
