#include "engine/assets/SettingsStore.h"

#include <sys/stat.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/base/Log.h"

namespace engine {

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
