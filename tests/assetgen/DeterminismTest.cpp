// The generator is deterministic: a fresh run, on another number of threads, gives the build's
// pack byte for byte.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on platforms that would translate line ends.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AssetGeneratorTest, ASecondRunGivesTheSameBytes) {
    const fs::path built = fs::path(WHEELORA_BINARY_DIR) / "assets";
    const fs::path fresh =
        fs::temp_directory_path() / ("wheelora-pack-" + std::to_string(::getpid()));
    fs::remove_all(fresh);
    // A cross build starts the generator through its emulator.
    std::string cmd = std::string(WHEELORA_EMULATOR) + "\"" + WHEELORA_ASSETGEN_EXE +
                      "\" --threads 3 \"" + WHEELORA_SOURCE_DIR + "/assets-src\" \"" +
                      fresh.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    for (const auto& f : fs::directory_iterator(built)) {
        const fs::path other = fresh / f.path().filename();
        ASSERT_TRUE(fs::exists(other)) << f.path().filename();
        EXPECT_TRUE(readBytes(f.path()) == readBytes(other)) << f.path().filename() << " differs";
        ++files;
    }
    int freshFiles = 0;
    for (const auto& f : fs::directory_iterator(fresh)) {
        (void)f;
        ++freshFiles;
    }
    EXPECT_EQ(files, freshFiles);
    fs::remove_all(fresh);
}

}  // namespace
