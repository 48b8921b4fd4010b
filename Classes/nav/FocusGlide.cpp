/*
 * Moves a node in two parts: a jump of one frame's share now, then a linear action for the rest.
 */
#include "nav/FocusGlide.h"

#include "engine/actions/MoveTo.h"
#include "engine/scene/Node.h"

namespace {

constexpr float kFrame = 1.0f / 60;

}  // namespace

void FocusGlide::to(engine::Node* node, float seconds, const engine::Vec2& target) {
    if (!node) return;
    if (seconds <= kFrame) {
        node->setPosition(target);
        return;
    }
    const engine::Vec2 from = node->getPosition();
    // For 0.2 s the share is 1/12 of the way, leaving about 0.183 s for the action.
    node->setPosition(from + (target - from) * (kFrame / seconds));
    node->runAction(engine::MoveTo::create(seconds - kFrame, target));
}
