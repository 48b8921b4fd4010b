#pragma once
// What the host's nativeChangeScene does: moves the video story to its next scene once a story
// video has ended. Its own source file, so that the video story can give the body.

// Moves the video story on.
void changeStoryScene();
