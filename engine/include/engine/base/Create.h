#pragma once
// The end of every static create(): a new object whose initialisation succeeded goes to the
// autorelease pool, one whose initialisation failed is deleted. Usage:
//     auto* s = new Sprite;
//     return finishCreate(s, s->init());
// Layers whose own initialisation already hands them to the pool must not use it: deleting one of
// those after a failed initialisation would free it twice.

#include "engine/base/Ref.h"

namespace engine {

// Autoreleases and returns object when ok, else deletes it and returns null.
template <typename T>
T* finishCreate(T* object, bool ok) {
    if (!ok) {
        // Through Ref, whose destructor is public and virtual: many classes keep theirs protected.
        delete static_cast<Ref*>(object);
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
