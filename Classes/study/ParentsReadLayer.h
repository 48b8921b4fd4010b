#pragma once
// The parents' reading page: two tall pictures in a vertical scroll view, with a plate in the
// bottom-right corner. Back asks the host to close the app.

#include "engine/scene/ScrollView.h"
#include "engine/scene/ScrollViewDelegate.h"
#include "shell/GameBaseLayer.h"

class ParentsReadLayer : public GameBaseLayer, public engine::ScrollViewDelegate {
  public:
    ParentsReadLayer() = default;
    // The base initialisation, then the plate and the scroll view; enables keys.
    bool init() override;
    // Builds the plate, the scroll view (top of the content shown) and its two pictures.
    void initSwScrollView();
    // Keeps the offset between 0 and -2064 (beyond the bottom it snaps to -2046), then enables
    // touches on the layer.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    // Zooming changes nothing.
    void scrollViewDidZoom(engine::ScrollView* view) override;
    // Enables touches on the layer.
    void setSwScrollEnable();
    // Asks the host to close the app.
    void keyBackClicked() override;

    // The page's scroll view (a child of the layer), or null before init.
    engine::ScrollView* getScrollView() const { return scrollView_; }

  protected:
    ~ParentsReadLayer() override;

  private:
    engine::ScrollView* scrollView_ = nullptr;
};
