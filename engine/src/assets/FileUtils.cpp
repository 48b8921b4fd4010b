/*
 * Turns asset names into paths under one root folder and loads whole files into strings. Lookups
 * by name pass isRefusedName before joinPath, so a refused name never reaches the file system,
 * while readWholeFile takes a full path as given and skips that test. Both loaders end in readFile
 * and leave out empty on failure. The root lives in the shared instance, so it has to be set
 * before names are looked up.
 */
#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& path) {
    assetRoot_ = path;
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path;
}

void FileUtils::reset() {
    assetRoot_.clear();
    writablePath_.clear();
}

bool FileUtils::isRefusedName(const std::string& name) {
    if (name.empty()) return true;
    // The system calls take the path as a C string, which would end at the NUL and name another
    // file than the one tested here.
    if (name.find('\0') != std::string::npos) return true;
    if (name[0] == '/' || name[0] == '\\') return true;
    // A drive letter ("C:/x", "C:x") would be absolute on the hosts that have them.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return true;
    // Tests each part between separators, so "a/../b" is refused at its second part while "a..b"
    // passes as an ordinary name.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string FileUtils::joinPath(const std::string& folder, const std::string& name) {
    // With no folder the name stays relative to the working directory.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (isRefusedName(name)) {
        log("FileUtils: refused asset name '%s': names must be relative, non-empty and without "
            "'..'",
            name.c_str());
        // An accepted name is never empty, so an empty path can only mean refusal; getFileData
        // relies on that.
        return "";
    }
    return joinPath(assetRoot_, name);
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (isRefusedName(name)) return false;
    struct stat st;
    return ::stat(joinPath(assetRoot_, name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Reads the file at path; on failure returns false with the reason in why.
bool readFile(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read.
    if (::fstat(fd, &st) != 0) {
        // Kept before close, which may overwrite errno.
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    // Comes before the reserve below, which is thus bounded by the cap.
    if (static_cast<unsigned long long>(st.st_size) > FileUtils::kMaxReadBytes) {
        why = "larger than " + std::to_string(FileUtils::kMaxReadBytes >> 20) + " MiB";
        ::close(fd);
        return false;
    }
    // Read until end of file rather than trusting the size, so a file that changes while it is
    // read still gives consistent bytes, and never more than the cap.
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so trying again loses no
            // bytes.
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (data.size() + static_cast<std::size_t>(n) > FileUtils::kMaxReadBytes) {
            why = "larger than " + std::to_string(FileUtils::kMaxReadBytes >> 20) + " MiB";
            ::close(fd);
            return false;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Filled only after a complete read, so a failure halfway hands over no partial data.
    out = std::move(data);
    return true;
}

}  // namespace

bool FileUtils::getFileData(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    // The refusal has already been logged by fullPathForFilename.
    if (path.empty()) return false;
    std::string why;
    if (!readFile(path, out, why)) {
        log("FileUtils: cannot read asset '%s' (%s): %s", name.c_str(), path.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool FileUtils::readWholeFile(const std::string& fullPath, std::string& out) {
    std::string why;
    if (fullPath.empty()) {
        out.clear();
        log("FileUtils: cannot read file '': empty path");
        return false;
    }
    if (!readFile(fullPath, out, why)) {
        log("FileUtils: cannot read file '%s': %s", fullPath.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
