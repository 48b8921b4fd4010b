#pragma once
// The player's window: the game's picture with the status line in a band of its own above it,
// so the line never covers the game (F2 hides the band, and the window shrinks by its height).
//
// The game draws onto the engine's software surface, the same one a headless run draws on, and
// the window shows that surface's pixels one to one: a frame looks the same in the window, in
// its screenshots and in a headless run. A resized window gets a drawing surface and a view
// frame of its new size (less the band), so the game's screen fit decides what shows, as on a
// device of that shape.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/host/EngineHost.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

class PlayerWindow {
  public:
    // The status band's height in window pixels.
    static constexpr int kStatusHeight = 24;

    PlayerWindow();
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Opens a window whose game picture is width x height, with the status band above it; false
    // (with a message on standard error) when it cannot be made or no display would show it.
    bool open(const std::string& title, int width, int height);
    // The factory for EngineHost: a software surface of the game picture's size, which
    // present() shows.
    engine::EngineHost::BackendFactory backendFactory();
    // The window's size changed to width x height (window pixels).
    void resized(int width, int height);
    // A mouse position in window pixels as a surface pixel (clamped into the game picture).
    engine::Vec2 toSurface(int x, int y) const;
    // True when the window pixel is on the game picture (not on the status band).
    bool isOnGame(int x, int y) const;
    // Shows or hides the status band (F2); the game picture keeps its size.
    void toggleStatus();
    bool isStatusShown() const { return statusShown_; }
    // Shows the last frame drawn, with the status line in its band.
    void present(const std::string& status);
    // The game picture as the window shows it, RGBA8888 rows from the top; false when there is
    // none (tests compare it with a headless frame).
    bool readShown(std::vector<std::uint8_t>& rgba, int& width, int& height);

  private:
    // Draws the frame and the band into the window's back buffer (not yet shown).
    void compose(const std::string& status);
    // The band's height in drawing pixels (0 when hidden).
    int bandPixels() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;  // the game surface's copy, of frameW_ x frameH_
    int frameW_ = 0;
    int frameH_ = 0;
    SDL_Texture* statusText_ = nullptr;  // statusShownText_ rendered
    std::string statusShownText_;
    TTF_Font* font_ = nullptr;
    bool fontFailed_ = false;
    bool statusShown_ = true;
    int width_ = 0;  // window pixels
    int height_ = 0;
};
