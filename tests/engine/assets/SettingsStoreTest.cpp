#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SettingsStore.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir_ = fs::temp_directory_path() / ("wheelora-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        FileUtils::shared().reset();
        FileUtils::shared().setWritablePath(dir_.string());
        SettingsStore::shared().reset();
    }
    void TearDown() override {
        SettingsStore::shared().reset();
        FileUtils::shared().reset();
        fs::remove_all(dir_);
        Log::setEcho(true);
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }
    fs::path file() const { return dir_ / SettingsStore::kFileName; }
    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValueSurvivesANewStoreReadingTheSameFile) {
    SettingsStore& store = SettingsStore::shared();
    EXPECT_EQ(store.getIntegerForKey("currentFocusIndex", 7), 7);  // no file yet: no log
    store.setIntegerForKey("currentFocusIndex", 3);
    store.setIntegerForKey("other", -2);
    // Written through at once: the file holds it before any flush.
    PlistValue onDisk = Plist::readFile(file().string());
    EXPECT_EQ(onDisk["currentFocusIndex"], PlistValue::integer(3));

    store.reset();  // a fresh start of the app
    EXPECT_EQ(store.getIntegerForKey("currentFocusIndex"), 3);
    EXPECT_EQ(store.getIntegerForKey("other"), -2);
    EXPECT_EQ(store.getIntegerForKey("absent", 5), 5);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{SettingsStore::kFileName});
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsStoreTest, LoadingRemovesTemporariesOfWritersThatDied) {
    // A child that exits at once leaves a pid that no process has any more.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string prefix = std::string(SettingsStore::kFileName) + ".tmp-";
    for (const std::string& name :
         {prefix + std::to_string(dead), prefix + std::to_string(::getpid()),
          prefix + std::to_string(::getppid()), prefix + "x1"})
        std::ofstream(dir_ / name) << "<plist";
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("a", 4), 4);
    // The live parent's may be a write in progress; a name of another shape is not ours.
    auto names = folderEntries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{prefix + std::to_string(::getppid()), prefix + "x1"}));
    EXPECT_EQ(Log::count("removed stale"), 2);
}

TEST_F(SettingsStoreTest, UnreadableStoreReadsEmptyAndIsRepairedByTheNextWrite) {
    std::string good = Plist::toXml([] {
        PlistValue v = PlistValue::dict();
        v.set("currentFocusIndex", PlistValue::integer(4));
        v.set("kept", PlistValue::integer(9));
        return v;
    }());
    const std::string cases[] = {
        good.substr(0, good.size() / 2),  // truncated mid-write by some other program
        "\x01\x02garbage\xff",
        Plist::toXml(PlistValue::array()),  // a list, not a dict
        "",
    };
    for (const std::string& bytes : cases) {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
        SettingsStore::shared().reset();
        Log::clear();
        EXPECT_EQ(SettingsStore::shared().getIntegerForKey("currentFocusIndex", -1), -1);
        ASSERT_EQ(Log::lines().size(), 1u);
        EXPECT_NE(Log::lines()[0].find(file().string()), std::string::npos) << Log::lines()[0];

        SettingsStore::shared().setIntegerForKey("currentFocusIndex", 0);
        PlistValue repaired = Plist::readFile(file().string());
        EXPECT_EQ(repaired.size(), 1u);
        EXPECT_EQ(repaired["currentFocusIndex"], PlistValue::integer(0));
        EXPECT_EQ(folderEntries(), std::vector<std::string>{SettingsStore::kFileName});
    }

    // A good file is read whole, including what the game did not write itself.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << good;
    SettingsStore::shared().reload();
    EXPECT_EQ(SettingsStore::shared().getIntegerForKey("kept"), 9);
}

TEST_F(SettingsStoreTest, WithoutWritableFolderValuesStayInMemory) {
    FileUtils::shared().setWritablePath("");
    SettingsStore& store = SettingsStore::shared();
    store.setIntegerForKey("a", 1);
    store.setIntegerForKey("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("a"), 2);
    EXPECT_EQ(Log::count("no writable folder"), 1);

    // Once the host sets a folder, the store reads from and writes to it.
    FileUtils::shared().setWritablePath(dir_.string());
    store.setIntegerForKey("b", 5);
    EXPECT_EQ(Plist::readFile(file().string())["b"].asInt(), 5);
}

}  // namespace
}  // namespace engine
