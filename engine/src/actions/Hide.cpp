/*
 * Makes the target invisible at each update, whatever the progress.
 */
#include "engine/actions/Hide.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return finishCreate(new Hide(), true);
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
