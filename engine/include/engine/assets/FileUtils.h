#pragma once
// Where the engine finds its files: one asset root, set by the host, from which every asset is read
// by a relative name, and one writable folder for the settings store.
//
// Asset names are always relative. A name that is empty, absolute ("/etc/passwd", "C:..."), holds a
// NUL byte, or has a ".." part (with '/' or '\\' as separator) is refused, so that no asset name
// can reach outside the asset root.

#include <cstddef>
#include <string>

namespace engine {

class FileUtils {
  public:
    // The one instance, shared by the whole engine.
    static FileUtils& shared();

    // The most bytes one read returns; larger files are refused with a log line.
    static constexpr std::size_t kMaxReadBytes = std::size_t{256} << 20;

    // Sets the folder that assets are read from ("" means the current directory).
    void setAssetRoot(const std::string& path);
    // The folder that assets are read from, as set.
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Sets the folder in which the engine keeps what it writes (the settings store).
    void setWritablePath(const std::string& path);
    // The writable folder, as set; "" when the host has not set one.
    const std::string& getWritablePath() const { return writablePath_; }

    // The full path of an asset: the asset root joined with the name.
    // Returns "" and logs one line naming the asset when the name is refused; does not check
    // that the file exists.
    std::string fullPathForFilename(const std::string& name) const;
    // True when the name is accepted and names a regular file under the asset root.
    bool isFileExist(const std::string& name) const;
    // Reads a whole asset into out.
    // Returns false, leaves out empty and logs one line naming the asset and the reason when the
    // name is refused or the file is missing, unreadable or larger than kMaxReadBytes.
    bool getFileData(const std::string& name, std::string& out) const;
    // Reads a whole file given by a path the engine computed itself (no refusal of the path).
    // Returns false, leaves out empty and logs one line naming the path and the reason on failure.
    static bool readWholeFile(const std::string& fullPath, std::string& out);
    // Joins a folder and a name with one '/' between them ("" folder gives the name alone).
    static std::string joinPath(const std::string& folder, const std::string& name);
    // True when the relative name would be refused by fullPathForFilename (without logging).
    static bool isRefusedName(const std::string& name);

    // Forgets the asset root and the writable folder (tests).
    void reset();

  private:
    FileUtils() = default;

    std::string assetRoot_;
    std::string writablePath_;
};

}  // namespace engine
