// Feeds arbitrary bytes to the particle reader: the bytes as a property list, the list as a
// particle description (its picture, embedded or named, included), then a few frames of it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Plist.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    static const bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    const PlistValue dict =
        Plist::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (dict.isDict()) {
        ParticleSystem* ps = ParticleSystem::createWithDictionary(dict, "fuzz.plist");
        for (int frame = 0; ps && frame < 3; ++frame) ps->update(1.0f / 60);
    }
    AutoreleasePool::shared().drain();
    Log::clear();
    return 0;
}
