#pragma once
// What a scroll view tells its delegate: after every change of its content offset, and after
// every change of its zoom. The delegate may change the offset again from inside the call.

namespace engine {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed.
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
    // The zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* view) = 0;
};

}  // namespace engine
