/*
 * Checks how the shared FileUtils maps asset names to paths under a root folder, refuses names
 * that could leave it, and reads files. The fixture makes a folder named after the process, resets
 * the singleton and points it there; teardown resets it again and deletes the folder. Log lines
 * gather in one shared buffer, so a test has to start from an empty one before it counts them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        root_ = fs::temp_directory_path() / ("wheelora-files-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sub");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test reads it. The length 3 keeps the NUL; without it the string would
        // end at "a".
        std::ofstream(root_ / "sub" / "a.txt", std::ios::binary) << std::string("a\0b", 3);
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
    }
    void TearDown() override {
        FileUtils::shared().reset();
        fs::remove_all(root_);
        Log::setEcho(true);
    }
    fs::path root_;
};

TEST_F(FileUtilsTest, RefusesNamesThatLeaveTheRoot) {
    const char* refused[] = {"../x", "/etc/passwd", "a/../b", "a\\..\\b",
                             "..",   "sub/..",      "\\x",    "C:/x"};
    for (const char* name : refused) {
        Log::clear();
        EXPECT_EQ(FileUtils::shared().fullPathForFilename(name), "") << name;
        ASSERT_EQ(Log::lines().size(), 1u) << name;
        EXPECT_NE(Log::lines()[0].find(name), std::string::npos) << Log::lines()[0];
    }
    Log::clear();
    EXPECT_EQ(FileUtils::shared().fullPathForFilename(""), "");
    EXPECT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(FileUtils::shared().fullPathForFilename(std::string("a\0b", 3)), "");

    // Dots that are not a ".." part are ordinary names.
    for (const char* name : {"a..b.png", "..a", "sub/.hidden", "./x"})
        EXPECT_EQ(FileUtils::shared().fullPathForFilename(name), (root_ / name).string()) << name;
}

TEST_F(FileUtilsTest, ReadsAssetsAndNamesWhatIsMissing) {
    std::string out;
    ASSERT_TRUE(FileUtils::shared().getFileData("sub/a.txt", out));
    EXPECT_EQ(out, std::string("a\0b", 3));
    EXPECT_TRUE(FileUtils::shared().isFileExist("sub/a.txt"));
    EXPECT_FALSE(FileUtils::shared().isFileExist("sub"));
    EXPECT_FALSE(FileUtils::shared().isFileExist("../sub/a.txt"));
    // Asking whether a file exists logs nothing, even for a name with a ".." part.
    EXPECT_TRUE(Log::lines().empty());

    // A failed read must empty the output, so a caller cannot mistake old bytes for the file.
    out = "stale";
    EXPECT_FALSE(FileUtils::shared().getFileData("nothere.png", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(FileUtils::shared().getFileData("sub", out));
    EXPECT_FALSE(FileUtils::readWholeFile((root_ / "gone").string(), out));
    auto lines = Log::take();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("nothere.png"), std::string::npos);
    EXPECT_NE(lines[1].find("not a regular file"), std::string::npos);
    EXPECT_NE(lines[2].find("gone"), std::string::npos);

    // A root already ending in a slash still gives one slash before the name.
    FileUtils::shared().setAssetRoot(root_.string() + "/");
    EXPECT_EQ(FileUtils::shared().fullPathForFilename("x"), root_.string() + "/x");
    FileUtils::shared().setWritablePath("/w");
    EXPECT_EQ(FileUtils::shared().getWritablePath(), "/w");
}

}  // namespace
}  // namespace engine
