#pragma once
// The close-app request: asks the host activity to close the app ("closeApp" "()V" on
// com/zennabit/wheelora/Wheelora). It changes no state of the game and leaves the scene running;
// the host answers later with nativecloseApp or nativecancleCloseApp.

#include "shell/HostCall.h"

// Sends the request, logging with the given wording (Announced on the main menu, Quiet on the
// video-story screens).
void requestCloseApp(HostCallWording wording);
