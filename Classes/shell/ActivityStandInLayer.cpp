/*
 * Puts a title and a hint on an otherwise empty layer. addTo() constructs it, runs init() and
 * attaches it to the scene only if that succeeded.
 */
#include "shell/ActivityStandInLayer.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

ActivityStandInLayer::ActivityStandInLayer(std::string title) : title_(std::move(title)) {}

bool ActivityStandInLayer::init() {
    if (!GameBaseLayer::init()) return false;
    engine::log("ActivityStandInLayer::init %s", title_.c_str());
    engine::Label* name = engine::Label::create(title_, "Helvetica-Bold", 48);
    // A label that could not be made is skipped, and init() still succeeds.
    if (name) {
        name->setPosition(512, 400);
        addChild(name, 1);
    }
    engine::Label* hint = engine::Label::create("Back returns to the menu", "Helvetica-Bold", 24);
    if (hint) {
        hint->setColor(engine::Color3B{255, 204, 0});
        hint->setPosition(512, 320);
        addChild(hint, 1);
    }
    // Back reaches keyBackClicked() through the keypad, so the layer needs this.
    setKeypadEnabled(true);
    return true;
}

void ActivityStandInLayer::keyBackClicked() {
    engine::log("ActivityStandInLayer::keyBackClicked %s", title_.c_str());
    buttonClicked();
}

bool ActivityStandInLayer::addTo(engine::Node* scene, const std::string& title) {
    // The base initialisation hands the layer to the autorelease pool, success or not.
    auto* layer = new ActivityStandInLayer(title);
    // No delete on failure: the pool already owns the layer and would free it again.
    if (!layer->init()) return false;
    scene->addChild(layer, 0);
    return true;
}
