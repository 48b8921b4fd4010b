#pragma once
// The process-wide state that the screens and the host's entry points share. Plain variables,
// touched only on the game thread.

// A host video is on screen, so the video-story layers ignore touches. Starts true; the host's
// nativeSetTouch clears it, the story's video request sets it again.
extern bool isPlayANDROID;
// The activity that the loading screen is to open (a TargetScenes value); 0 means none.
extern int _targetScene;
// The position in the video story, also the number of the story video asked for.
extern int singleIntAndroid;
// Set to 2 whenever the menu opens an activity; read nowhere.
extern int backLevel;
// Cleared by both answers of the host to a close-app request; read nowhere.
extern bool ispre_exit;
