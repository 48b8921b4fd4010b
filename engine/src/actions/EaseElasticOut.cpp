/*
 * Eases an inner action so it overshoots its end and settles in a decaying sine wave.
 */
#include "engine/actions/EaseElasticOut.h"

#include <cmath>

#include "ActionSupport.h"
#include "engine/base/PortableMath.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    // Written as a negation so NaN fails too; ease() divides by the period.
    if (!(period > 0) || !std::isfinite(period)) {
        log("EaseElasticOut: invalid period %g", static_cast<double>(period));
        return nullptr;
    }
    auto* a = new EaseElasticOut();
    a->period_ = period;
    return finishCreate(a, a->initWithAction("EaseElasticOut", action));
}

float EaseElasticOut::ease(float t) const {
    // At 1 the formula would keep a residue of up to 2^-10.
    if (t == 0.f || t == 1.f) return t;
    constexpr double kTwoPi = 6.283185307179586;
    const double p = period_;
    // With period 0.3, t = 0.5 gives 0.03125 * sin(150 degrees) + 1, about 1.0156.
    return static_cast<float>(
        std::pow(2.0, -10.0 * t) * PortableMath::sin((t - p / 4) * kTwoPi / p) + 1);
}

}  // namespace engine
