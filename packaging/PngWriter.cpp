/*
 * Builds a complete PNG in memory and can put it into a file. encode unpacks the pixels into rows
 * of bytes, deflates them in one call and places header, image data and end mark as chunks behind
 * the PNG signature. write runs encode before it opens the path, so the file receives finished
 * bytes in a single fwrite.
 */
#include "packaging/PngWriter.h"

#include <zlib.h>

#include <cassert>
#include <cstdio>
#include <memory>

namespace {

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// One chunk: length, type, data, and the CRC over type and data.
void appendChunk(std::vector<unsigned char>& out, const char (&type)[5], const std::vector<unsigned char>& data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    // The array holds five characters because of the literal's closing NUL; type + 4 leaves that
    // out.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC starts at typeStart, so the length field stays out of it. For the empty IEND chunk
    // it covers just the four type bytes.
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> PngWriter::encode(int width, int height, std::span<const std::uint32_t> pixels)
{
    assert(width > 0 && height > 0 && "a PNG has at least one pixel");
    assert(pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) && "one value a pixel");

    // Every row starts with its filter type, 0 (none).
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb
                = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // PNG wants the bytes as R, G, B, A, so alpha moves from the top of the value to the
            // end: 0x80FF2010 is stored as FF 20 10 80.
            raw.push_back(static_cast<unsigned char>(argb >> 16));
            raw.push_back(static_cast<unsigned char>(argb >> 8));
            raw.push_back(static_cast<unsigned char>(argb));
            raw.push_back(static_cast<unsigned char>(argb >> 24));
        }
    }

    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> deflated(deflatedSize);
    // deflatedSize goes in as the buffer's capacity and comes back as the bytes used; without the
    // resize below, unused buffer bytes would end up in IDAT.
    const int status = compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    assert(status == Z_OK && "the buffer is compressBound large");
    (void)status;
    deflated.resize(deflatedSize);

    std::vector<unsigned char> header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace

    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", deflated);
    appendChunk(out, "IEND", {});
    return out;
}

bool PngWriter::write(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels)
{
    const std::vector<unsigned char> bytes = encode(width, height, pixels);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fwrite may leave bytes in the stdio buffer, so the flush makes a full disk show up while
    // false can still be returned.
    if (!written || std::fflush(file.get()) != 0) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}
