// Taking a window's picture with xwd and reading the XWD file it writes.
#include "xwd_picture.h"

#include <cstdint>
#include <stdexcept>

#include "child_process.h"
#include "e2e_support.h"

namespace {

// The header's fields, each a 32-bit big-endian number, in file order.
enum Field {
    // Each enumerator is the index of its word, so a field starts at byte 4 times its value:
    // PixmapWidth is 4 and is read from bytes 16 to 19.
    HeaderSize,
    FileVersion,
    PixmapFormat,
    PixmapDepth,
    PixmapWidth,
    PixmapHeight,
    XOffset,
    ByteOrder,
    BitmapUnit,
    BitmapBitOrder,
    BitmapPad,
    BitsPerPixel,
    BytesPerLine,
    VisualClass,
    RedMask,
    GreenMask,
    BlueMask,
    BitsPerRgb,
    ColormapEntries,
    ColourCount,
    // ColourCount is 19. Words 20 to 24 are read with the rest but have no name here, so the count
    // is set by hand.
    FieldCount = 25,
};
constexpr std::uint32_t kXwdVersion = 7;
constexpr std::uint32_t kZPixmap = 2;
constexpr std::size_t kColourSize = 12;  // an XWDColor: pixel, red, green, blue, flags, pad

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more could be sign-extended and set all the bits above
    // it. The caller makes sure that four bytes follow `at`.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The channel of a pixel under a mask, as 8 bits.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask has no lowest set bit, so the loop below would never end.
    if (mask == 0) return 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    // Both were shifted until the mask's lowest bit was bit 0: pixel 0x123456 under mask 0xff0000
    // gives 0x12.
    return pixel & mask & 0xff;
}

}  // namespace

Capture ReadXwd(const std::string& bytes) {
    // BigEndian does not check its range, so the 100 bytes of the fields must be there before the
    // first read.
    if (bytes.size() < std::size_t{FieldCount} * 4) throw std::runtime_error("not an XWD file: too short");
    std::uint32_t field[FieldCount];
    for (std::size_t i = 0; i < FieldCount; ++i) field[i] = BigEndian(bytes, 4 * i);
    if (field[FileVersion] != kXwdVersion || field[PixmapFormat] != kZPixmap)
        throw std::runtime_error("not a ZPixmap XWD file of version 7");
    const std::uint32_t bitsPerPixel = field[BitsPerPixel];
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw std::runtime_error("XWD file of " + std::to_string(bitsPerPixel) + " bits per pixel");
    const std::size_t width = field[PixmapWidth];
    const std::size_t height = field[PixmapHeight];
    const std::size_t perLine = field[BytesPerLine];
    const std::size_t pixelBytes = bitsPerPixel / 8;
    // The colour entries lie between header and image, even where the masks alone give the
    // colours. With a header of 107 bytes and 256 entries the image starts at 107 + 3072 = 3179.
    const std::size_t image = field[HeaderSize] + field[ColourCount] * kColourSize;
    // A row may be padded, which is why rows are stepped by perLine below: 1023 pixels of 3 bytes
    // fill 3069 bytes of a 3072-byte row.
    if (perLine < width * pixelBytes || bytes.size() < image + perLine * height)
        throw std::runtime_error("XWD file shorter than its image");
    const bool mostSignificantFirst = field[ByteOrder] != 0;

    Capture capture;
    capture.width = static_cast<int>(width);
    capture.height = static_cast<int>(height);
    capture.pixels.reserve(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = image + y * perLine + x * pixelBytes;
            std::uint32_t pixel = 0;
            for (std::size_t i = 0; i < pixelBytes; ++i) {
                const std::uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
                // Bytes 12 34 56 with the most significant first, and 56 34 12 otherwise, both
                // give 0x123456.
                pixel |= mostSignificantFirst ? byte << (8 * (pixelBytes - 1 - i)) : byte << (8 * i);
            }
            capture.pixels.push_back(Channel(pixel, field[RedMask]) << 16 |
                                     Channel(pixel, field[GreenMask]) << 8 | Channel(pixel, field[BlueMask]));
        }
    }
    return capture;
}

Capture GrabWithXwd(X11Probe& probe, Window window) {
    const VisiblePart part = probe.Visible(window);
    // Declared before the child process, so the directory outlives it on every way out, exceptions
    // included.
    ScratchDirectory scratch;
    Launch launch;
    launch.command = {QUORVEL_XWD_PATH, "-silent", "-id", std::to_string(window), "-out",
                      (scratch.path / "window.xwd").string()};
    launch.stdoutFile = scratch.path / "stdout";
    launch.stderrFile = scratch.path / "stderr";
    ChildProcess xwd(launch);
    const auto ending = xwd.WaitForEnd(EndTries());
    if (!ending || !ending->exited || ending->status != 0)
        throw std::runtime_error("xwd failed: " + ReadFile(launch.stderrFile));
    Capture capture = ReadXwd(ReadFile(scratch.path / "window.xwd"));
    // xwd takes the part of the window on the screen, as the probe finds it.
    if (capture.width != part.width || capture.height != part.height) {
        throw std::runtime_error("xwd took " + std::to_string(capture.width) + "x" + std::to_string(capture.height) +
                                 " pixels of a window whose part on the screen is " + std::to_string(part.width) +
                                 "x" + std::to_string(part.height));
    }
    // ReadXwd sets only size and pixels; the position comes from the probe.
    capture.left = part.left;
    capture.top = part.top;
    return capture;
}
