// Feeds arbitrary bytes to the PNG and JPEG header checks that run before any picture decoder:
// they must answer for any bytes, never read past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::uint32_t w = 0, h = 0;
    engine::PictureHeader::peekSize(bytes, w, h);
    engine::PictureHeader::damage(bytes);
    return 0;
}
