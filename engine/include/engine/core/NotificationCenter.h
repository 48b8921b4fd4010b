#pragma once
// Named notifications posted to the observers that asked for them.
//
// Observers are identified by a pointer and a name; a second registration of the same pair is
// ignored. Observers added during a post are not called by it; an observer removed during a post
// is not called again. Nodes remove their observations when they are destroyed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Ref;

class NotificationCenter {
  public:
    using Callback = std::function<void(Ref*)>;

    // The one centre of the engine.
    static NotificationCenter& shared();

    // Calls fn with the posted object whenever `name` is posted.
    void addObserver(const void* observer, const std::string& name, Callback fn);
    // Stops the observer's observation of the name.
    void removeObserver(const void* observer, const std::string& name);
    // Stops every observation of the observer.
    void removeAllObservers(const void* observer);
    // Calls every observer of the name, in the order they were added.
    void postNotification(const std::string& name, Ref* object = nullptr);
    // Number of observations (for tests).
    std::size_t observerCount() const;

  private:
    struct Observation {
        const void* observer;
        std::string name;
        Callback fn;
        bool removed = false;
    };
    void compact();

    std::vector<std::shared_ptr<Observation>> observations_;
    int posting_ = 0;
};

}  // namespace engine
