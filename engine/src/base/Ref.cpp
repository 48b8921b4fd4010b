#include "engine/base/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/base/AutoreleasePool.h"

namespace engine {
namespace {

Ref* liveHead = nullptr;
int liveTotal = 0;

}  // namespace

Ref::Ref() {
    nextLive_ = liveHead;
    if (liveHead) liveHead->prevLive_ = this;
    liveHead = this;
    ++liveTotal;
}

Ref::~Ref() {
    // An object without a predecessor is the head, so liveHead must move on to its successor.
    if (prevLive_)
        prevLive_->nextLive_ = nextLive_;
    else
        liveHead = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
    --liveTotal;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

std::string shortClassName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop the leading namespace qualification, keeping template arguments as they are.
    std::size_t angle = name.find('<');
    // Searching back from the first '<' leaves qualified arguments alone:
    // engine::Box<engine::Node> becomes Box<engine::Node>.
    std::size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string Ref::className() const {
    return shortClassName(typeid(*this).name());
}

int Ref::liveCount() {
    return liveTotal;
}

// Names are compared without their namespace, so equal names from two namespaces count together.
int Ref::liveCountOf(const std::string& className) {
    int n = 0;
    for (Ref* r = liveHead; r; r = r->nextLive_)
        if (r->className() == className) ++n;
    return n;
}

std::map<std::string, int> Ref::liveCounts() {
    std::map<std::string, int> counts;
    for (Ref* r = liveHead; r; r = r->nextLive_) ++counts[r->className()];
    return counts;
}

}  // namespace engine
