package com.zennabit.wheelora;

/** A host activity class without playVideo, for the test of a host that lacks a method. */
public final class Wheelora {
    private Wheelora() {}

    /** Asked by the library when the child wants to leave the app. */
    public static void closeApp() {
        HostCalls.record("closeApp");
    }

    public static native void nativeCallback();

    public static native void nativecloseApp();

    public static native void nativecancleCloseApp();

    public static native void nativeSetTouch();

    public static native void nativeChangeScene();
}
