// Feeds arbitrary bytes to the property-list reader (XML and binary lists): whatever it reads must
// write back as XML that reads back to the same XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/Plist.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    static const bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    const PlistValue value =
        Plist::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.plist");
    if (!value.isNull()) {
        const std::string xml = Plist::toXml(value);
        if (Plist::toXml(Plist::parse(xml, "again.plist")) != xml) __builtin_trap();
    }
    Log::clear();
    return 0;
}
