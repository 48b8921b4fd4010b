#pragma once
// Reads property lists (XML with either Apple DOCTYPE, through libplist, or binary "bplist00")
// into PlistValue trees exactly as the file holds them, and writes them back as byte-stable XML.
// Every value round-trips and every file written is well-formed XML 1.0 that other property-list
// tools read: CR is written as a character reference; a byte that XML 1.0 text cannot hold at all
// (a control character, NUL, a byte outside well-formed UTF-8, the bytes of U+FFFE or U+FFFF) is
// written as the private-use character U+F700 + byte, in a file marked by a comment before
// <plist> (where the bytes of a U+F700..U+F7FF character of the text are escaped the same way),
// and this reader turns them back into the same bytes. Files of older writers, with references
// to control characters or NUL, are still read.
//
// Reading never crashes on hostile input: empty input, inputs over kMaxInputBytes and trees nested
// deeper than kMaxDepth are refused before or while converting. Every failure gives a null value
// and exactly one log line naming the file and the reason. The DTD is never fetched.

#include <cstddef>
#include <string>

#include "engine/assets/PlistValue.h"

namespace engine {

class Plist {
  public:
    // Inputs larger than this are refused unread.
    static constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;
    // Dicts and arrays nested deeper than this are refused.
    static constexpr int kMaxDepth = 256;

    // Reads the property list at a full path the engine computed.
    // Returns null and logs one line naming the path when it is missing or malformed.
    static PlistValue readFile(const std::string& fullPath);
    // Reads the property list asset with the given relative name (through FileUtils).
    // Returns null and logs one line naming the asset when it is refused, missing or malformed.
    static PlistValue readAsset(const std::string& name);
    // Parses XML or binary property-list bytes; nameForLog names the source in the log line.
    // Returns null and logs one line when the bytes are empty, too large, too deep or malformed,
    // or hold a value with no exact form here (an integer of 2^63 or more), naming its key.
    static PlistValue parse(const std::string& bytes, const std::string& nameForLog);

    // The value as an XML property list: tab-indented, keys sorted, so equal values always give
    // the same bytes. A null value is written as an empty dict, dates to whole seconds.
    static std::string toXml(const PlistValue& value);
    // Writes toXml(value) to path through a temporary file in the same folder and a rename, so
    // the file is either the old one or the complete new one.
    // Returns false and logs one line naming the path and the reason on failure (no temporary
    // file is left behind).
    static bool writeXmlFile(const PlistValue& value, const std::string& path);
    // Writes bytes to path through a temporary file and a rename, as writeXmlFile does.
    static bool writeFileAtomically(const std::string& bytes, const std::string& path);
};

}  // namespace engine
