/*
 * Forwards the request as one static host call without arguments.
 */
#include "shell/CloseAppRequest.h"

void requestCloseApp(HostCallWording wording) {
    callHostStaticVoid("com/zennabit/wheelora/Wheelora", "closeApp", "()V", {}, wording);
}
