/*
 * Makes the target visible at each update, whatever the progress.
 */
#include "engine/actions/Show.h"

#include "ActionSupport.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return finishCreate(new Show(), true);
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

}  // namespace engine
