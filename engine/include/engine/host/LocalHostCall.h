#pragma once
// One call made through the local host bridge, as recorded for tests and hosts.

#include <string>
#include <vector>

#include "engine/host/LocalHostValue.h"

namespace engine {

struct LocalHostCall {
    std::string classPath;
    std::string name;
    std::string signature;
    std::vector<LocalHostValue> args;
};

}  // namespace engine
