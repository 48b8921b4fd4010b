#include "engine/actions/CallFunc.h"

#include <utility>

#include "ActionSupport.h"
#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    if (!fn) {
        log("CallFunc: empty function");
        return nullptr;
    }
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return finishCreate(a, true);
}

void CallFunc::update(float) {
    if (!fn_) return;
    // The function may stop this action, and its owner may drop it: keep it (and fn_) alive.
    RefPtr<CallFunc> keep(this);
    fn_();
}

}  // namespace engine
