// Feeds arbitrary bytes to the .pvr.ccz reader: it must refuse or decode, never over-read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/PvrCcz.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::PvrCcz::Image img;
    if (engine::PvrCcz::decode(bytes, "fuzz.pvr.ccz", img)) {
        if (img.rgba.size() != std::size_t(img.width) * std::size_t(img.height) * 4)
            __builtin_trap();
    }
    // The same bytes unwrapped, as if they were the inflated PVR.
    if (size <= 4096) engine::PvrCcz::decode(engine::PvrCcz::wrapCcz(bytes), "fuzz.pvr", img);
    engine::Log::clear();
    return 0;
}
