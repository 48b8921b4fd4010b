/*
 * Holds one process-wide application pointer, claimed by the first object constructed, and lets
 * each object launch at most once.
 */
#include "engine/host/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

Application*& current() {
    static Application* app = nullptr;
    return app;
}

}  // namespace

Application::Application() {
    if (current())
        log("Application: a second application object was made; the first one stays in force");
    else
        current() = this;
}

Application::~Application() {
    // A second object that was never registered must not clear the first one's entry.
    if (current() == this) current() = nullptr;
}

Application* Application::shared() {
    return current();
}

bool Application::run() {
    if (launched_) {
        log("Application: run() called again; the application is already launched");
        return false;
    }
    // Set before the callback, so a nested run() is refused; a launch that returned false is not
    // repeated either.
    launched_ = true;
    return applicationDidFinishLaunching();
}

}  // namespace engine
