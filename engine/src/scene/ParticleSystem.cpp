/*
 * Simulates and draws a particle emitter described by a dictionary. initWithDictionary() reads the
 * settings, puts defaults in place of missing numbers and loads the texture. update() then emits
 * from a time counter, moves the living particles and packs them to the front of particles_, and
 * draw() turns the visible ones into textured quads. Random numbers come from the system's own
 * rng_, so the order of the draws in addParticle() is part of the result. While active_ is set the
 * system may emit; once stopped it lets its particles run out, after which autoRemove_ takes it
 * out of the tree.
 */
#include "engine/scene/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Plist.h"
#include "engine/assets/PlistValue.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/PortableMath.h"
#include "engine/base/Random.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// Embedded pictures larger than this after inflating are refused.
constexpr std::size_t kMaxEmbeddedBytes = std::size_t{64} << 20;

constexpr float kPi = 3.14159265358979f;
float radians(float degrees) {
    return degrees * kPi / 180;
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Decodes Base-64 text (white space ignored); false on any other character or bad padding.
bool decodeBase64(const std::string& text, std::string& out) {
    out.clear();
    unsigned buffer = 0;
    int bits = 0, padding = 0;
    for (unsigned char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            ++padding;
            continue;
        } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            continue;
        } else {
            return false;
        }
        if (padding) return false;  // data after the padding
        // Each character adds six bits, and a byte is taken off as soon as eight are waiting. For
        // "TWFu", T and W are 19 and 22: 12 bits, whose upper eight are 77, the letter M, with
        // four bits carried over.
        buffer = (buffer << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Missing padding is accepted, and leftover bits that do not fill a byte are dropped. Empty
    // text succeeds with an empty result.
    return padding <= 2;
}

// Inflates a gzip or zlib stream, growing the output with the data (capped).
bool inflateStream(const std::string& in, std::string& out) {
    out.clear();
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        // Checked after every chunk, so a small input that inflates enormously is stopped at most
        // one chunk over the cap.
        if (out.size() > kMaxEmbeddedBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means inflate has nothing more to give. A full
        // chunk proves nothing, as more output may be pending, so the loop goes on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // the stream ended early
            break;
        }
    }
    inflateEnd(&zs);
    // On false, out may still hold the part inflated so far; loadTexture() clears it.
    return rc == Z_STREAM_END;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // Plist logs a missing or malformed file; the system is then empty.
    PlistValue dict = Plist::readAsset(plistFile);
    ParticleSystem* system = createWithDictionary(dict, plistFile);
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dict,
                                                     const std::string& nameForLog) {
    auto* system = new ParticleSystem;
    return finishCreate(system, system->initWithDictionary(dict, nameForLog));
}

bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& nameForLog) {
    if (!Node::init()) return false;
    // A seed of its own gives each system a separate sequence, so emission in one does not shift
    // the numbers of another.
    rng_.seed(Random::next());
    scheduleUpdate();
    if (!dict.isDict()) {
        // Null stands for a failed read that Plist has already logged, so only a value of the
        // wrong type is reported here.
        if (!dict.isNull())
            log("ParticleSystem %s: not a particle description", nameForLog.c_str());
        return true;  // empty: never emits
    }

    std::vector<std::string> missing;
    auto number = [&](const char* key, float def) {
        const PlistValue& v = dict[key];
        float f = v.asFloat(def);
        // A NaN or infinity counts as missing, since it would spread into the particles computed
        // from it. The keys are gathered for a single log line rather than one each.
        if (v.isNull() || !std::isfinite(f)) {
            missing.push_back(key);
            return def;
        }
        return f;
    };

    // Capped before the conversion: a huge count would be undefined as an int, and would let
    // one description allocate without bound.
    float maxParticles = number("maxParticles", 50);
    if (maxParticles > float(kMaxParticles)) {
        log("ParticleSystem %s: maxParticles %g is over the cap of %d; capped", nameForLog.c_str(),
            double(maxParticles), kMaxParticles);
        maxParticles = float(kMaxParticles);
    }
    // Fractions are cut, so 0.5 becomes 0. With 0 the system never emits, as update() finds it
    // full from the start.
    totalParticles_ = maxParticles > 0 ? static_cast<int>(maxParticles) : 0;
    duration_ = number("duration", -1);
    // Only exactly 1 selects Radial; any other number, and a missing one, means Gravity.
    mode_ = number("emitterType", 0) == 1 ? EmitterMode::Radial : EmitterMode::Gravity;
    angle_ = number("angle", 90);
    angleVar_ = number("angleVariance", 0);
    life_ = number("particleLifespan", 1);
    lifeVar_ = number("particleLifespanVariance", 0);
    posVar_ = Vec2(number("sourcePositionVariancex", 0), number("sourcePositionVariancey", 0));
    const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        startColor_[i] = number(("startColor" + std::string(channels[i])).c_str(), 1);
        startColorVar_[i] = number(("startColorVariance" + std::string(channels[i])).c_str(), 0);
        endColor_[i] = number(("finishColor" + std::string(channels[i])).c_str(), 1);
        endColorVar_[i] = number(("finishColorVariance" + std::string(channels[i])).c_str(), 0);
    }
    startSize_ = number("startParticleSize", 32);
    startSizeVar_ = number("startParticleSizeVariance", 0);
    endSize_ = number("finishParticleSize", -1);
    endSizeVar_ = number("finishParticleSizeVariance", 0);
    startSpin_ = number("rotationStart", 0);
    startSpinVar_ = number("rotationStartVariance", 0);
    endSpin_ = number("rotationEnd", 0);
    endSpinVar_ = number("rotationEndVariance", 0);
    // Only the chosen mode's keys are read, so a description is not reported for lacking those of
    // the other mode.
    if (mode_ == EmitterMode::Gravity) {
        speed_ = number("speed", 0);
        speedVar_ = number("speedVariance", 0);
        gravity_ = Vec2(number("gravityx", 0), number("gravityy", 0));
        radialAccel_ = number("radialAcceleration", 0);
        radialAccelVar_ = number("radialAccelVariance", 0);
        tangentialAccel_ = number("tangentialAcceleration", 0);
        tangentialAccelVar_ = number("tangentialAccelVariance", 0);
    } else {
        maxRadius_ = number("maxRadius", 0);
        maxRadiusVar_ = number("maxRadiusVariance", 0);
        minRadius_ = number("minRadius", 0);
        // Older tools write no variance for the inner radius: not worth a complaint.
        minRadiusVar_ = dict["minRadiusVariance"].asFloat(0);
        rotatePerSecond_ = number("rotatePerSecond", 0);
        rotatePerSecondVar_ = number("rotatePerSecondVariance", 0);
    }
    // Compared as read: any value may arrive, and only 1 (GL_ONE) is told apart below.
    const float blendSrc = number("blendFuncSource", 770);
    const float blendDst = number("blendFuncDestination", 771);
    if (!dict.has("textureImageData") && !dict.has("textureFileName"))
        missing.push_back("textureFileName");

    if (!missing.empty()) {
        std::string names;
        for (const std::string& key : missing) names += (names.empty() ? "" : ", ") + key;
        log("ParticleSystem %s: missing %s; defaults used", nameForLog.c_str(), names.c_str());
    }

    // Must come before the blend choice, which asks the loaded texture whether it is
    // premultiplied.
    loadTexture(dict, nameForLog);
    // GL_ONE = 1, GL_SRC_ALPHA = 770, GL_ONE_MINUS_SRC_ALPHA = 771.
    const bool premultiplied = texture_ && texture_->isPremultiplied();
    // A destination of 1 wins whatever the source is, so (1, 1) is additive. The pair (770, 771)
    // gives Alpha, or Premultiplied when the texture is.
    if (blendDst == 1)
        blend_ = BlendMode::Additive;
    else if (blendSrc == 1 || premultiplied)
        blend_ = BlendMode::Premultiplied;
    else
        blend_ = BlendMode::Alpha;

    // A life of 0 (a burst, "0 plus or minus a variance") emits every particle at once.
    emissionRate_ =
        life_ > 0 ? float(totalParticles_) / life_ : std::numeric_limits<float>::infinity();
    // This only saves regrowing. The reservation stops at 10000, and the vector can still grow to
    // totalParticles_.
    particles_.reserve(std::size_t(std::min(totalParticles_, 10000)));
    active_ = true;
    return true;
}

void ParticleSystem::loadTexture(const PlistValue& dict, const std::string& nameForLog) {
    const PlistValue& embedded = dict["textureImageData"];
    if (!embedded.isNull()) {
        std::string packed;
        // Binary data is taken as it is; a string has to be decoded first.
        bool ok = embedded.isData() ? (packed = embedded.data(), true)
                                    : decodeBase64(embedded.asString(), packed);
        std::string picture;
        if (!ok) {
            log("ParticleSystem %s: textureImageData is not Base-64", nameForLog.c_str());
        } else if (packed.size() >= 2 && (static_cast<unsigned char>(packed[0]) == 0x1f ||
                                          static_cast<unsigned char>(packed[0]) == 0x78)) {
            // The first byte decides: 0x1f starts a gzip stream and 0x78 a common zlib header,
            // while PNG and JPEG files start with other bytes.
            if (!inflateStream(packed, picture)) {
                log("ParticleSystem %s: textureImageData does not inflate", nameForLog.c_str());
                picture.clear();
            }
        } else {
            picture = packed;  // some tools embed the picture without compressing it
        }
        if (!picture.empty()) {
            // Cached under the description's name, so repeated bursts decode it once.
            TextureCache& cache = TextureCache::shared();
            const std::string key = nameForLog + "#textureImageData";
            texture_ = cache.textureForKey(key);
            if (texture_) return;
            int w = 0, h = 0;
            std::vector<std::uint8_t> rgba;
            bool premultiplied = false;
            if (TextureCache::decodePicture(picture, key, w, h, rgba, premultiplied))
                texture_ = Texture::createWithRgba(w, h, std::move(rgba), premultiplied, key);
            if (texture_) {
                cache.addTexture(texture_.get(), key);
                return;
            }
        }
    }
    // Reached when there is no embedded picture or it could not be used: every failure above falls
    // back to the named file.
    textureFile_ = dict["textureFileName"].asString();
    if (textureFile_.empty()) return;
    // A picture named beside a description in a folder is looked up in that folder first.
    const std::size_t slash = nameForLog.rfind('/');
    // Applies to a bare file name only. For "fx/fire.plist" and "spark.png" it tries
    // "fx/spark.png", and keeps "spark.png" if that does not exist.
    if (slash != std::string::npos && textureFile_.find('/') == std::string::npos) {
        std::string beside = nameForLog.substr(0, slash + 1) + textureFile_;
        if (FileUtils::shared().isFileExist(beside)) textureFile_ = beside;
    }
    texture_ = TextureCache::shared().addImage(textureFile_);
}

// Maps 0 to -1 and 4294967295 to 1, both ends included. The division is done in double because a
// float cannot hold every 32-bit value.
float ParticleSystem::random11() {
    // Built from the raw 32-bit output, so the sequence is the same with every standard library.
    return float(double(rng_()) / 4294967295.0 * 2.0 - 1.0);
}

void ParticleSystem::stopSystem() {
    // Living particles are left to finish. Clearing the counter discards emission time not yet
    // spent.
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    // Set when the system removed itself; left set, it would make update() return at once.
    removing_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::addParticle() {
    Particle p{};
    // A variance larger than the life can bring this to 0. Such a particle is dropped by the same
    // update() that emitted it, before it is drawn.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    // One draw per statement: the order in which a call's arguments are evaluated is the
    // compiler's, and x86-64 and ARM builds drew x and y the other way round.
    const float offsetX = posVar_.x * random11();
    const float offsetY = posVar_.y * random11();
    p.pos = Vec2(offsetX, offsetY);
    // Used only as the divisor for the rates below; the 1 avoids dividing by zero for a particle
    // without a life.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    float start[4], end[4];
    // Clamped before the rates are derived, so the fade runs between displayable values: a start
    // of 1.2 becomes 1, and an end of 0.2 over 2 seconds gives a rate of -0.4.
    for (int i = 0; i < 4; ++i) start[i] = clamp01(startColor_[i] + startColorVar_[i] * random11());
    for (int i = 0; i < 4; ++i) end[i] = clamp01(endColor_[i] + endColorVar_[i] * random11());
    p.r = start[0], p.g = start[1], p.b = start[2], p.a = start[3];
    p.dr = (end[0] - start[0]) / life;
    p.dg = (end[1] - start[1]) / life;
    p.db = (end[2] - start[2]) / life;
    p.da = (end[3] - start[3]) / life;
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    // An end size of -1 keeps the start size for the whole life. The variance is then not drawn,
    // so the sequence moves on by one number less.
    const float endSize =
        endSize_ == -1 ? p.size : std::max(0.0f, endSize_ + endSizeVar_ * random11());
    p.dsize = (endSize - p.size) / life;
    p.rotation = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.drotation = (endSpin - p.rotation) / life;
    if (mode_ == EmitterMode::Gravity) {
        const float a = radians(angle_ + angleVar_ * random11());
        const float speed = speed_ + speedVar_ * random11();
        p.velocity = Vec2(float(PortableMath::cos(a)), float(PortableMath::sin(a))) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        // The radius runs from maxRadius_ to minRadius_ over the life: 100 to 20 in 4 seconds is
        // -20 per second.
        p.radius = maxRadius_ + maxRadiusVar_ * random11();
        const float endRadius = minRadius_ + minRadiusVar_ * random11();
        p.dradius = (endRadius - p.radius) / life;
        p.angle = radians(angle_ + angleVar_ * random11());
        // Holds radians per second, since update() adds it to an angle in radians.
        p.degreesPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * random11());
        // Replaces the offset drawn above: in this mode a particle starts on its circle, and
        // posVar_ does not affect where.
        p.pos =
            Vec2(float(PortableMath::cos(p.angle)), float(PortableMath::sin(p.angle))) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (removing_) return;
    if (active_ && emissionRate_ > 0) {
        // 50 particles with a life of 2 give a rate of 25 and a period of 0.04. An infinite rate
        // gives a period of 0, so the loop fills the system in a single update with a positive dt.
        const float period = 1 / emissionRate_;
        // The counter stands still while the system is full; otherwise the time spent full would
        // come out as a burst once particles die.
        if (int(particles_.size()) < totalParticles_) emitCounter_ += dt;
        // With a period of 0.04 and dt 0.1, two particles are emitted and about 0.02 is carried to
        // the next update.
        while (int(particles_.size()) < totalParticles_ && emitCounter_ > period) {
            addParticle();
            emitCounter_ -= period;
        }
        elapsed_ += dt;
        // Tested after emitting, so even a duration of 0 gets one round of emission before it
        // stops.
        if (duration_ >= 0 && duration_ < elapsed_) stopSystem();
    } else if (active_) {
        // Nothing is emitted at a rate of 0, but time still runs, so a limited duration ends and
        // automatic removal can follow.
        elapsed_ += dt;
        if (duration_ >= 0 && duration_ < elapsed_) stopSystem();
    }

    // Packs the survivors in place and in order: of A, dead, C, the last is copied to index 1 and
    // the resize cuts the list to two. Particles emitted in this call are advanced by the full dt
    // as well.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (mode_ == EmitterMode::Gravity) {
            Vec2 radial;
            const float length = p.pos.length();
            // A particle exactly at the origin has no outward direction, and dividing by its
            // length would give NaN.
            if (length > 0) radial = p.pos / length;
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            // The position uses the velocity just updated; swapping these two steps would change
            // the paths.
            p.velocity += accel * dt;
            p.pos += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.dradius * dt;
            p.pos = Vec2(float(PortableMath::cos(p.angle)), float(PortableMath::sin(p.angle))) *
                    p.radius;
        }
        // Steps may carry a colour slightly outside 0 to 1; draw() clamps it.
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.dsize * dt);
        p.rotation += p.drotation * dt;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);

    // Waits until emission has stopped and the last particle is gone, so the effect is never cut
    // short.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
        removing_ = true;
        // Kept alive until the end of the frame: the scheduler is still walking its entries.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(RenderContext& ctx) {
    if (!texture_ || particles_.empty()) return;
    const float opacity = ctx.opacity() / 255.0f;
    const AffineTransform& toWorld = ctx.transform();
    Quad quad;
    quad.texture = texture_.get();
    quad.blend = blend_;
    // Texture rows run downwards while positions run upwards, so the bottom corners take v = 1.
    // The order is that of corners below: bottom left, bottom right, top left, top right.
    quad.uv[0] = Vec2(0, 1);
    quad.uv[1] = Vec2(1, 1);
    quad.uv[2] = Vec2(0, 0);
    quad.uv[3] = Vec2(1, 0);
    const bool premultiply = blend_ == BlendMode::Premultiplied;
    for (const Particle& p : particles_) {
        const float alpha = clamp01(p.a) * opacity;
        if (alpha <= 0 || p.size <= 0) continue;
        const float half = p.size / 2;
        // Clockwise rotation in a y-up space.
        const float rad = radians(p.rotation);
        const float cs = float(PortableMath::cos(rad)), sn = float(PortableMath::sin(rad));
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        for (int i = 0; i < 4; ++i) {
            const Vec2& c = corners[i];
            // At 90 degrees an offset of (1, 0) becomes (0, -1): right turns to down, which is
            // clockwise.
            const Vec2 local(p.pos.x + c.x * cs + c.y * sn, p.pos.y - c.x * sn + c.y * cs);
            quad.pos[i] = toWorld.apply(local);
        }
        // Premultiplied blending does not scale the source colour by alpha, so it is done here:
        // red 1 at alpha 0.5 goes out as 128.
        const float k = premultiply ? alpha : 1;
        auto channel = [](float v) {
            // Without the clamp, 1.2 would become 306 and wrap to 50 in the cast.
            return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
        };
        quad.color = Color4B{channel(p.r * k), channel(p.g * k), channel(p.b * k), channel(alpha)};
        ctx.drawWorldQuad(quad);
    }
}

}  // namespace engine
