#pragma once
// What the host's calls on com.zennabit.wheelora.Wheelora do, as plain C++ functions: the JNI
// exports in startup/ forward here, and the desktop player and the tests call them directly.
// All run on the game thread.

// The launch video has ended: runs the first scene (createFirstScene). Only the first call counts;
// a later one, or one before the launch, is logged and ignored.
void wheeloraNativeCallback();
// The host lets the app close: clears ispre_exit, then ends the director (at its next frame).
void wheeloraNativecloseApp();
// The host keeps the app open: clears ispre_exit; nothing else changes.
void wheeloraNativecancleCloseApp();
// The game may take touches again after a host video: clears isPlayANDROID (and notes the frame,
// so that a story the host starts in the same breath does not wait for another).
void wheeloraNativeSetTouch();
// A story video has ended: moves the video story on, or starts it when no story screen runs
// (changeStoryScene). A call before the launch or before the first scene is logged and ignored.
void wheeloraNativeChangeScene();
