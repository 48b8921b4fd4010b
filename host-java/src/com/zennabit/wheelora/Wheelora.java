package com.zennabit.wheelora;

/**
 * The host activity's class as the library sees it: the static methods that the library calls
 * (here they only record the call) and the game's native entry points.
 */
public final class Wheelora {
    private Wheelora() {}

    /** Asked by the library to play video n (20 at launch). */
    public static void playVideo(int n) {
        HostCalls.record("playVideo", n);
    }

    /** Asked by the library when the child wants to leave the app. */
    public static void closeApp() {
        HostCalls.record("closeApp");
    }

    /** The launch video has ended: the library runs its first scene. */
    public static native void nativeCallback();

    /** The host lets the app close: the director ends. */
    public static native void nativecloseApp();

    /** The host keeps the app open. */
    public static native void nativecancleCloseApp();

    /** The game may take touches again after a host video. */
    public static native void nativeSetTouch();

    /** A story video has ended: the story moves on. */
    public static native void nativeChangeScene();
}
