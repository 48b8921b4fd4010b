#include "engine/assets/SettingsStore.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Removes the temporary files that writers killed mid-write left beside the store
// ("settings.plist.tmp-<pid>"). A temporary of a process that is still running may be a write in
// progress and stays; at load time this process writes nothing, so its own pid's file is stale.
void removeStaleTemporaries(const std::string& folder) {
    const std::string prefix = std::string(SettingsStore::kFileName) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 9)
            continue;
        const pid_t pid = pid_t(std::atol(digits.c_str()));
        const bool alive = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (!alive) stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = FileUtils::joinPath(folder, name);
        if (::unlink(path.c_str()) == 0) log("SettingsStore: removed stale '%s'", path.c_str());
    }
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore instance;
    return instance;
}

std::string SettingsStore::filePath() const {
    const std::string& folder = FileUtils::shared().getWritablePath();
    return folder.empty() ? std::string() : FileUtils::joinPath(folder, kFileName);
}

void SettingsStore::ensureLoaded() {
    std::string path = filePath();
    if (loaded_ && path == loadedFrom_) return;
    loaded_ = true;
    loadedFrom_ = path;
    values_ = PlistValue::dict();
    if (path.empty()) return;
    removeStaleTemporaries(FileUtils::shared().getWritablePath());
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return;  // no store yet: the first run
    // Plist logs the one line for a file that is missing, truncated or garbage.
    PlistValue read = Plist::readFile(path);
    if (read.isDict()) {
        values_ = read;
    } else if (!read.isNull()) {
        log("SettingsStore: cannot use '%s': the store is not a dict; starting empty",
            path.c_str());
    }
}

int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    ensureLoaded();
    return values_[key].asInt(def);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    ensureLoaded();
    values_.set(key, PlistValue::integer(value));
    flush();
}

bool SettingsStore::flush() {
    ensureLoaded();
    if (loadedFrom_.empty()) {
        if (!warnedNoFolder_) {
            log("SettingsStore: no writable folder set; settings are kept in memory only");
            warnedNoFolder_ = true;
        }
        return false;
    }
    return Plist::writeXmlFile(values_, loadedFrom_);
}

void SettingsStore::reload() {
    loaded_ = false;
    ensureLoaded();
}

void SettingsStore::reset() {
    values_ = PlistValue::dict();
    loaded_ = false;
    loadedFrom_.clear();
    warnedNoFolder_ = false;
}

}  // namespace engine
