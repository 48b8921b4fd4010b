#pragma once
// Intrusive reference counting for every engine object, with a counter of live objects so that
// tests can prove that leaving a screen frees it.

#include <map>
#include <string>

namespace engine {

class Ref {
  public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one reference. Inline: the draw walk holds each node it visits.
    void retain() { ++refs_; }
    // Drops one reference; deletes the object when none is left.
    void release() {
        if (refs_ == 0) return;  // already being destroyed: a release from a destructor chain
        if (--refs_ == 0) delete this;
    }
    // Hands one reference to the autorelease pool, which drops it at the end of the frame.
    // Returns this, for chaining.
    Ref* autorelease();
    // The current number of references.
    unsigned referenceCount() const { return refs_; }

    // The object's class name without namespace ("Sprite", "UnitMenuLayer").
    std::string className() const;

    // Number of engine objects alive right now.
    static int liveCount();
    // Number of live objects whose class name (without namespace) is the given one.
    static int liveCountOf(const std::string& className);
    // Live objects per class name.
    static std::map<std::string, int> liveCounts();

  private:
    unsigned refs_ = 1;
    // Live objects form an intrusive list, so counting costs nothing per frame.
    Ref* prevLive_ = nullptr;
    Ref* nextLive_ = nullptr;
};

// The class name without namespace of a demangled or mangled type name.
std::string shortClassName(const char* mangledTypeName);

}  // namespace engine
