#pragma once
// A particle effect described by a property list (the particle-description format of common 2-D
// particle tools): an emitter of at most maxParticles particles at a time, in gravity mode (a
// speed in a direction, gravity, radial and tangential acceleration) or radial mode (particles
// circling the emitter between two radii). Every value with a variance is drawn as
// value + variance * r with r uniform in [-1, 1], from the system's own generator, which is seeded
// from the app's random source (Random) when the system is made, so a seeded run repeats exactly.
//
// Emission: maxParticles / particleLifespan particles per second (all at once when the life span
// is 0, a burst), for `duration` seconds (a negative duration emits for ever); after that the live
// particles finish their lives. An auto-removing system leaves its parent once emission has stopped
// and the last particle is gone. Particles live in the system's own space, so they move with the
// node. The system updates through scheduleUpdate, so it runs only while on the stage.
//
// The picture: textureImageData (Base-64 of a gzip stream of a PNG or TIFF) when present, else
// textureFileName through the texture cache. Missing keys take defaults, all named in one log
// line per file: duration -1, maxParticles 50, particleLifespan 1, angle 90, startParticleSize
// 32, finishParticleSize -1 (the start size), colours white and opaque, blend 770/771, every
// other value and every variance 0. A missing or unreadable file gives an empty system that never
// emits (it still removes itself when told to).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"

namespace engine {

class PlistValue;
class Texture;

class ParticleSystem : public Node {
  public:
    enum class EmitterMode { Gravity, Radial };
    // The most particles a system keeps alive; a larger maxParticles is logged and capped. A
    // particle is a tinted quad at an angle, drawn as geometry: about 5 us each on the software
    // surface for the pack's small dots and 11 us for its large stars, so 250 of them cost one to
    // three milliseconds of a frame (bench_particle_frame). The pack's files ask for 220 at most.
    static constexpr int kMaxParticles = 250;

    // A system from the particle description file; never null (see the top of this file).
    static ParticleSystem* create(const std::string& plistFile);
    // A system from an already read description; nameForLog names it in log lines.
    static ParticleSystem* createWithDictionary(const PlistValue& dict,
                                                const std::string& nameForLog);
    // Initialises the system from the description (the create functions call this).
    bool initWithDictionary(const PlistValue& dict, const std::string& nameForLog);

    // When on, the system removes itself from its parent once it has finished.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    // True when the system removes itself once finished.
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Stops emitting; the live particles finish their lives.
    void stopSystem();
    // Drops every particle and starts emitting from the beginning.
    void resetSystem();
    // True while the system emits.
    bool isActive() const { return active_; }
    // Particles alive now.
    int getParticleCount() const { return int(particles_.size()); }

    // The description as read, after defaults. The most particles alive at once.
    int getTotalParticles() const { return totalParticles_; }
    // Particles born per second (maxParticles / particleLifespan).
    float getEmissionRate() const { return emissionRate_; }
    // Seconds of emission (negative: for ever).
    float getDuration() const { return duration_; }
    // A particle's life span in seconds.
    float getLife() const { return life_; }
    // The variance of the life span.
    float getLifeVariance() const { return lifeVar_; }
    // The direction of emission in degrees (90 is up).
    float getAngle() const { return angle_; }
    // The speed in points per second (gravity mode).
    float getSpeed() const { return speed_; }
    // The size at birth in points.
    float getStartSize() const { return startSize_; }
    // The size at death (-1: the size at birth).
    float getEndSize() const { return endSize_; }
    // Gravity or radial.
    EmitterMode getEmitterMode() const { return mode_; }
    // The gravity in points per second squared (gravity mode).
    const Vec2& getGravity() const { return gravity_; }
    // How particles blend with what lies under them.
    BlendMode getBlendMode() const { return blend_; }
    // The picture particles are drawn with, or null when it is missing.
    Texture* getTexture() const { return texture_.get(); }

    void update(float dt) override;
    void draw(RenderContext& ctx) override;
    // The picture's file name ("" when made from embedded data or missing).
    std::string describeFrame() const override { return textureFile_; }

  private:
    struct Particle {
        Vec2 pos;
        float r, g, b, a;
        float dr, dg, db, da;
        float size, dsize;
        float rotation, drotation;
        float timeToLive;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel, tangentialAccel;
        // Radial mode.
        float angle, degreesPerSecond, radius, dradius;
    };

    float random11();
    void addParticle();
    void loadTexture(const PlistValue& dict, const std::string& nameForLog);

    std::mt19937 rng_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    bool removing_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    int totalParticles_ = 0;
    float emissionRate_ = 0;
    float duration_ = -1;
    EmitterMode mode_ = EmitterMode::Gravity;
    float angle_ = 90, angleVar_ = 0;
    float life_ = 1, lifeVar_ = 0;
    Vec2 posVar_;
    float startColor_[4] = {1, 1, 1, 1}, startColorVar_[4] = {0, 0, 0, 0};
    float endColor_[4] = {1, 1, 1, 1}, endColorVar_[4] = {0, 0, 0, 0};
    float startSize_ = 32, startSizeVar_ = 0, endSize_ = -1, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    // Gravity mode.
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    // Radial mode.
    float maxRadius_ = 0, maxRadiusVar_ = 0, minRadius_ = 0, minRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;

    BlendMode blend_ = BlendMode::Alpha;
    RefPtr<Texture> texture_;
    std::string textureFile_;
};

}  // namespace engine
