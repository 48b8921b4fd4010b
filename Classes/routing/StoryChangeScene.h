#pragma once
// What the host's nativeChangeScene does: moves the video story to its next scene once a story
// video has ended. Its own source file, so that the video story can give the body.

// The routing step. While a story screen runs (or is about to), the call counts only as the
// answer to a video that screen asked for since it was made: then the story scene for the
// current singleIntAndroid (the mouse game at 0, the animal games at 3, 6, 9, 12 and 15, the
// all-vehicles game at 18, the choice screen for any other value) takes its place at once,
// without a transition, and singleIntAndroid goes up by 1; any other call is logged once per
// screen and ignored. While no story screen runs (the menu, an activity, the loading screen,
// a fade) the call starts the story at position 0 as the loading screen's route does: the
// running screen is left as its Back leaves it, the exact fit is set, the video manager and its
// frames are there before the first game, and touches wait for the host's nativeSetTouch.
// Before the first scene runs the call is logged and ignored.
void changeStoryScene();
