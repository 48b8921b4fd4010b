#pragma once
// A host string: an opaque handle to a string made on the host's side (a JNI local reference, or an
// entry of the local bridge's string table). It is valid until the bridge's deleteLocalRef.

#include <cstdint>

namespace engine {

class HostString {
  public:
    // The null host string (a failed newHostString gives it).
    HostString() = default;
    // Wraps a bridge's own handle; only bridges make these.
    explicit HostString(std::uintptr_t handle) : handle_(handle) {}

    // The bridge's handle (0 for the null string).
    std::uintptr_t handle() const { return handle_; }
    // True for the null string.
    bool isNull() const { return handle_ == 0; }

    bool operator==(const HostString& o) const { return handle_ == o.handle_; }
    bool operator!=(const HostString& o) const { return handle_ != o.handle_; }

  private:
    std::uintptr_t handle_ = 0;
};

}  // namespace engine
