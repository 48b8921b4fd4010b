#pragma once
// The application base class: one object per process, made by the game's renderer start, with
// the three lifecycle hooks that the host's events reach through EngineHost.
//
// The object registers itself on construction and is never destroyed by the engine (a game may
// delete it; it then unregisters). A second object in the process is refused: it is logged and
// shared() keeps the first.

namespace engine {

class Application {
  public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The process's application object, or null before the first one is made.
    static Application* shared();

    // Runs the launch: calls applicationDidFinishLaunching once.
    // Returns its answer; a second run does nothing and answers false (logged).
    bool run();
    // True once run() has launched the application.
    bool isLaunched() const { return launched_; }

    // The launch: configure the director and whatever starts the game. False on failure.
    virtual bool applicationDidFinishLaunching() = 0;
    // The host entered the background.
    virtual void applicationDidEnterBackground() = 0;
    // The host is about to come back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

  private:
    bool launched_ = false;
};

}  // namespace engine
