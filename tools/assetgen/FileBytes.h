#pragma once
// Writing a generated file whole.

#include <string>

namespace assetgen {

class FileBytes {
  public:
    // Writes bytes to path, replacing the file. Returns false and fills error on failure.
    static bool write(const std::string& path, const std::string& bytes, std::string& error);
};

}  // namespace assetgen
