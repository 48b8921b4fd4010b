#include "engine/actions/CallFuncN.h"

#include <utility>

#include "ActionSupport.h"
#include "engine/base/RefPtr.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    if (!fn) {
        log("CallFuncN: empty function");
        return nullptr;
    }
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return finishCreate(a, true);
}

void CallFuncN::update(float) {
    if (!fn_ || !target_) return;
    // The function may stop this action, and its owner may drop it: keep it (and fn_) alive.
    RefPtr<CallFuncN> keep(this);
    fn_(target_);
}

}  // namespace engine
