#pragma once
// What the host's nativeChangeScene does: moves the video story to its next scene once a story
// video has ended. Its own source file, so that the video story can give the body.

// The routing step: makes the story scene for the current singleIntAndroid (the mouse game at 0,
// the animal games at 3, 6, 9, 12 and 15, the all-vehicles game at 18, the choice screen for any
// other value), puts it in place of the running scene at once, without a transition, then adds 1
// to singleIntAndroid.
void changeStoryScene();
