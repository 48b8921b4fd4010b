#pragma once
// A found static host method: class path, name and JNI signature, plus whatever the bridge that
// found it needs to call it (a class reference and a method id under JNI). Copies share that data;
// the last copy frees it.

#include <memory>
#include <string>
#include <utility>

namespace engine {

class HostMethod {
  public:
    // A method handle as a bridge makes it; `native` is the bridge's own data (may be empty).
    HostMethod(std::string classPath, std::string name, std::string signature,
               std::shared_ptr<void> native = {})
        : classPath_(std::move(classPath)),
          name_(std::move(name)),
          signature_(std::move(signature)),
          native_(std::move(native)) {}

    // The slash-separated class path ("com/zennabit/wheelora/Wheelora").
    const std::string& classPath() const { return classPath_; }
    // The method name ("playVideo").
    const std::string& name() const { return name_; }
    // The JNI signature ("(I)V").
    const std::string& signature() const { return signature_; }
    // The bridge's own data for the call; only the bridge that made the handle reads it.
    void* native() const { return native_.get(); }

  private:
    std::string classPath_;
    std::string name_;
    std::string signature_;
    std::shared_ptr<void> native_;
};

}  // namespace engine
