#pragma once
// Changes the target's opacity to a value over a time, from its opacity when the action starts.

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
  public:
    // A new autoreleased fade to `opacity` (0..255) over `duration` seconds.
    // Null (logged) for a negative or non-finite duration or an opacity outside 0..255.
    static FadeTo* create(float duration, int opacity);

    // Remembers the target's opacity as the start.
    void startWithTarget(Node* target) override;
    // Sets the opacity on the way, rounded and kept within 0..255 (eases may overshoot).
    void update(float t) override;

  protected:
    FadeTo() = default;
    // Sets the duration and the end opacity; false for a bad duration (logged under `name`).
    bool initFade(const char* name, float duration, int opacity);

  private:
    std::uint8_t start_ = 255;
    int end_ = 255;
};

}  // namespace engine
