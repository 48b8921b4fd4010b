/*
 * Keeps a process-wide count of seconds that moves only when advance is called.
 */
#include "engine/base/Clock.h"

namespace engine {
namespace {
double clockSeconds = 0;
}

double Clock::now() {
    return clockSeconds;
}
void Clock::advance(double dt) {
    clockSeconds += dt;
}
void Clock::reset() {
    clockSeconds = 0;
}

}  // namespace engine
