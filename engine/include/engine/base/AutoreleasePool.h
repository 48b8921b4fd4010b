#pragma once
// The pool of pending releases, drained by the director at the end of every frame.

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    // The one pool of the engine.
    static AutoreleasePool& shared();
    // Adds one pending release of the object.
    void add(Ref* object);
    // Releases every pending object once, including those added while draining.
    void drain();
    // Number of pending releases.
    std::size_t size() const { return objects_.size(); }
    // True when the object has a pending release.
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
