#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SettingsStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 4;

std::string key(int i) {
    return "k" + std::to_string(i);
}

// The writer's values form a staircase: every key holds the first key's value or one less,
// higher values first. Each write raises the first lower key (or the first key when all are
// level), so every file a whole write leaves is a staircase, and the sum counts the writes.
std::vector<int> readStaircase(SettingsStore& store) {
    std::vector<int> v;
    for (int i = 0; i < kKeys; ++i) v.push_back(store.getIntegerForKey(key(i), 0));
    return v;
}

// Writes for ever (until the timer's signal ends the process mid-write, at a random moment).
[[noreturn]] void writeUntilKilled(long microseconds) {
    SettingsStore& store = SettingsStore::shared();
    store.reload();
    std::vector<int> v = readStaircase(store);
    itimerval timer{};
    timer.it_value.tv_usec = microseconds;
    setitimer(ITIMER_REAL, &timer, nullptr);  // SIGALRM's default action ends the process
    for (int writes = 0; writes < 1000000; ++writes) {
        int j = 0;
        while (j < kKeys && v[j] == v[0]) ++j;
        if (j == kKeys) j = 0;
        store.setIntegerForKey(key(j), ++v[j]);
    }
    _exit(0);
}

TEST(SettingsStoreKillTest, AWriterKilledAtAnyMomentLeavesTheOldValuesOrTheNew) {
    Log::setEcho(false);
    const fs::path dir =
        fs::temp_directory_path() / ("wheelora-settings-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    FileUtils::shared().reset();
    FileUtils::shared().setWritablePath(dir.string());
    SettingsStore& store = SettingsStore::shared();
    store.reset();
    Random::seed(18);
    for (int k = 0; k < kKeys; ++k) store.setIntegerForKey(key(k), 0);  // the first whole file

    const int kills = 120;
    int survived = 0, killedMidRun = 0;
    long lastSum = 0;
    for (int i = 0; i < kills; ++i) {
        const long delay = 200 + long(Random::next() % 15000);  // microseconds
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeUntilKilled(delay);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        killedMidRun += WIFSIGNALED(status) ? 1 : 0;

        // Read the file as it lies, every key present, then as the store sees it.
        const PlistValue file = Plist::readFile((dir / SettingsStore::kFileName).string());
        ASSERT_TRUE(file.isDict()) << "kill " << i << ": the file does not read";
        for (int k = 0; k < kKeys; ++k)
            ASSERT_TRUE(file[key(k)].isInteger()) << "kill " << i << ": " << key(k) << " lost";
        store.reload();
        const std::vector<int> v = readStaircase(store);
        long sum = 0;
        bool staircase = true;
        for (int k = 0; k < kKeys; ++k) {
            sum += v[k];
            staircase =
                staircase && (v[k] == v[0] || v[k] == v[0] - 1) && (k == 0 || v[k] <= v[k - 1]);
        }
        ASSERT_TRUE(staircase) << "kill " << i << ": values of no whole write";
        ASSERT_GE(sum, lastSum) << "kill " << i << ": writes lost";
        lastSum = sum;
        ++survived;
    }
    EXPECT_EQ(survived, kills);
    EXPECT_GT(killedMidRun, kills / 2);  // most children died writing, not after their loop
    EXPECT_GT(lastSum, kills / 4);       // and they wrote
    RecordProperty("kills", kills);
    RecordProperty("survived", survived);
    std::printf("settings store: %d of %d kills survived (%d mid-run, %ld writes)\n", survived,
                kills, killedMidRun, lastSum);

    store.reset();
    FileUtils::shared().reset();
    fs::remove_all(dir);
    Log::setEcho(true);
}

}  // namespace
}  // namespace engine
