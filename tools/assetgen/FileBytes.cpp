/*
 * Replaces a file's whole content with the given bytes and reports a failed write with a message
 * naming the path.
 */
#include "FileBytes.h"

#include <fstream>

namespace assetgen {

bool FileBytes::write(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace assetgen
