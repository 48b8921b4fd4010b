#pragma once
// The player's window (its game picture 1024 x 768 by default, resizable), handed to the engine
// as its drawing surface at the renderer start.
//
// With the software renderer the game draws onto the engine's software surface, the same one a
// headless run draws on, and the window shows that surface's pixels one to one below a status
// band of its own, so the line never covers the game (F2 hides the band, and the window shrinks
// by its height): a frame looks the same in the window, in its screenshots and in a headless
// run.
//
// With the GLES renderer the window is an SDL window with an OpenGL ES 2 context made through
// EGL (as an Android host's surface view has one), and the engine's default choice finds it
// current, so the library takes the same path as inside that host. The game then fills the
// whole window: there is no band, and the status line shows in the window's title instead.
//
// A resized window gets a drawing surface and a view frame of its new size (less the band), so
// the game's screen fit decides what shows, as on a device of that shape.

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
    // What draws the frames.
    enum class Renderer { Software, Gles };

    PlayerWindow();
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // Opens a window whose game picture is width x height (with the status band above it for the
    // software renderer); false (with a message on standard error) when it cannot be made, no
    // display would show it or, for GLES, no GL context can be made in it.
    bool open(const std::string& title, int width, int height,
              Renderer renderer = Renderer::Software);
    // The factory for EngineHost: a software surface of the game picture's size, which present()
    // shows (software); the GLES backend on the window's current context (GLES).
    engine::EngineHost::BackendFactory backendFactory();
    // The window's size changed to width x height (window pixels).
    void resized(int width, int height);
    // A mouse position in window pixels as a surface pixel (clamped into the game picture).
    engine::Vec2 toSurface(int x, int y) const;
    // True when the window pixel is on the game picture (not on the status band).
    bool isOnGame(int x, int y) const;
    // Shows or hides the status band (F2); the game picture keeps its size. With GLES it shows
    // or hides the status line in the title.
    void toggleStatus();
    bool isStatusShown() const { return statusShown_; }
    // Shows the last frame drawn, with the status line in its band (software); with GLES the
    // backend swaps the frame itself and the line goes to the title.
    void present(const std::string& status);
    // The game picture as the window shows it, RGBA8888 rows from the top; false when there is
    // none (tests compare it with a headless frame).
    bool readShown(std::vector<std::uint8_t>& rgba, int& width, int& height);

  private:
    // Draws the frame and the band into the window's back buffer (not yet shown).
    void compose(const std::string& status);
    // The band's height in drawing pixels (0 when hidden or with GLES).
    int bandPixels() const;
    // The band's height in window pixels (0 when hidden or with GLES).
    int bandHeight() const;

    Renderer kind_ = Renderer::Software;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    void* glContext_ = nullptr;  // GLES only
    std::string title_;
    std::string titleShown_;        // GLES: the status line in the title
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
