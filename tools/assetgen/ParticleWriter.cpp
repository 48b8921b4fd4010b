/*
 * Turns one manifest particle into a property list dictionary and saves it as XML. describe first
 * sets the keys shared by both recipes, then the motion, size and gravity keys of the chosen one;
 * write calls describe and touches the disk only if that succeeds. Both report failure by
 * returning false with a reason in error.
 */
#include "ParticleWriter.h"

#include "engine/assets/Plist.h"

namespace assetgen {

using engine::PlistValue;

bool ParticleWriter::describe(const Particle& p, PlistValue& d, std::string& error) {
    const RecipeArgs& a = p.args;
    d = PlistValue::dict();
    auto real = [&](const char* k, double v) { d.set(k, PlistValue::real(v)); };
    auto integer = [&](const char* k, long v) { d.set(k, PlistValue::integer(v)); };
    // Arguments missing from the manifest line fall back to the defaults given here, so a bare
    // particle has 100 pieces and lasts 1.
    integer("maxParticles", a.integer("count", 100));
    real("duration", a.num("duration", 1));
    integer("emitterType", 0);
    // Bright, many-coloured pieces that fade out as they go.
    real("startColorRed", 1.0);
    real("startColorGreen", 0.8);
    real("startColorBlue", 0.35);
    real("startColorAlpha", 1.0);
    real("startColorVarianceRed", 0.2);
    real("startColorVarianceGreen", 0.35);
    real("startColorVarianceBlue", 0.6);
    // Alpha has no variance at start or finish, so all pieces begin opaque and end fully
    // transparent.
    real("startColorVarianceAlpha", 0);
    real("finishColorRed", 1.0);
    real("finishColorGreen", 0.9);
    real("finishColorBlue", 0.6);
    real("finishColorAlpha", 0);
    real("finishColorVarianceRed", 0);
    real("finishColorVarianceGreen", 0.2);
    real("finishColorVarianceBlue", 0.3);
    real("finishColorVarianceAlpha", 0);
    real("rotationStart", 0);
    real("rotationStartVariance", 180);
    real("rotationEnd", 360);
    real("rotationEndVariance", 180);
    real("radialAcceleration", 0);
    real("radialAccelVariance", 0);
    real("tangentialAcceleration", 0);
    real("tangentialAccelVariance", 0);
    real("maxRadius", 0);
    real("maxRadiusVariance", 0);
    real("minRadius", 0);
    real("minRadiusVariance", 0);
    real("rotatePerSecond", 0);
    real("rotatePerSecondVariance", 0);
    integer("blendFuncSource", 770);
    integer("blendFuncDestination", 771);
    d.set("textureFileName", PlistValue::string(a.str("texture")));
    if (p.recipe == "burst") {
        // Stars shoot out from the emitter in every direction and fall back a little.
        real("angle", 90);
        // Variance reaches to both sides of the angle, so the full spread is halved: 360 becomes
        // 90 plus or minus 180, a whole circle.
        real("angleVariance", a.num("spread", 360) / 2);
        real("speed", a.num("speed", 200));
        // The variance follows the speed: 200 gives 80, so pieces leave at 120 to 280.
        real("speedVariance", a.num("speed", 200) * 0.4);
        real("sourcePositionVariancex", 12);
        real("sourcePositionVariancey", 12);
        real("particleLifespan", 1.2);
        real("particleLifespanVariance", 0.4);
        real("startParticleSize", 40);
        real("startParticleSizeVariance", 14);
        real("finishParticleSize", 12);
        real("finishParticleSizeVariance", 4);
        real("gravityx", 0);
        real("gravityy", -260);
    } else if (p.recipe == "rain") {
        // Confetti falls from a line above the top edge across the whole width.
        real("angle", 270);
        real("angleVariance", 12);
        real("speed", 180);
        real("speedVariance", 60);
        // Half the width lies on each side of the emitter, so 1024 gives 512 either way and the
        // emitter belongs at the centre.
        real("sourcePositionVariancex", a.num("width", 1024) / 2);
        real("sourcePositionVariancey", 10);
        real("particleLifespan", 5);
        real("particleLifespanVariance", 0.8);
        real("startParticleSize", 26);
        real("startParticleSizeVariance", 8);
        real("finishParticleSize", -1);
        real("finishParticleSizeVariance", 0);
        real("gravityx", 0);
        real("gravityy", -120);
    } else {
        // By now d already holds the shared keys, so its content is usable only when the result is
        // true.
        error = p.name + ": unknown particle recipe " + p.recipe;
        return false;
    }
    return true;
}

bool ParticleWriter::write(const Particle& p, const std::string& outDir, std::string& error) {
    PlistValue d;
    if (!describe(p, d, error)) return false;
    // The name is used as it stands, with no extension added.
    if (!engine::Plist::writeXmlFile(d, outDir + "/" + p.name)) {
        error = p.name + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace assetgen
