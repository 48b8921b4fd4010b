// Feeds arbitrary bytes to the frame-list reader (property list, then frames on a 64 x 64
// sheet) and to the geometry parsers: every frame must be refused or lie inside its sheet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

// The bytes go two ways: straight to the geometry parsers, whose answers are not looked at, and
// through the list reader into the shared frame cache, where each frame found by name is held
// against the sheet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    // A static initializer runs once in the process, so the log echo is turned off on the first
    // input only.
    static const bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    float x, y, w, h;
    SpriteFrameCache::parsePoint(bytes, x, y);
    SpriteFrameCache::parseRect(bytes, x, y, w, h);

    PlistValue list = Plist::parse(bytes, "fuzz.plist");
    if (list.isDict()) {
        Texture* sheet = Texture::createWithRgba(64, 64, std::vector<std::uint8_t>(64 * 64 * 4),
                                                 false, "fuzz.png");
        SpriteFrameCache& cache = SpriteFrameCache::shared();
        cache.addSpriteFramesFromList(list, "fuzz.plist", sheet);
        for (const auto& [name, frame] : list["frames"].dictItems()) {
            (void)frame;
            if (SpriteFrame* f = cache.spriteFrameByName(name)) {
                const Rect& r = f->getRect();
                // A rotated frame covers its size turned round: 10 wide and 20 high takes 20
                // across and 10 down.
                const float cw = f->isRotated() ? r.size.height : r.size.width;
                const float ch = f->isRotated() ? r.size.width : r.size.height;
                // The 0.02 leaves room for float rounding at the edges.
                if (r.origin.x < -0.02f || r.origin.y < -0.02f || r.origin.x + cw > 64.02f ||
                    r.origin.y + ch > 64.02f)
                    __builtin_trap();
            }
        }
        // The cache outlives this call; frames left in it could answer for the next input.
        cache.reset();
    }
    AutoreleasePool::shared().drain();
    Log::clear();
    return 0;
}
