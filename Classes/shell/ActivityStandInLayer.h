#pragma once
// A placeholder for an activity that is not built yet: its name on screen, and Back returns to
// the menu, so that every route of the menu can be walked. Sends no analytics.

#include <string>

#include "shell/GameBaseLayer.h"

class ActivityStandInLayer : public GameBaseLayer {
  public:
    // A layer that will show `title` (the activity's name).
    explicit ActivityStandInLayer(std::string title);
    // The base initialisation, then the title at the screen centre; enables keys.
    bool init() override;
    // Returns to the menu with the back sound.
    void keyBackClicked() override;
    // The activity's name shown.
    const std::string& getTitle() const { return title_; }

    // Makes scene's one layer: a stand-in showing title; false when it cannot initialise.
    static bool addTo(engine::Node* scene, const std::string& title);

  protected:
    ~ActivityStandInLayer() override = default;

  private:
    std::string title_;
};
