package com.zennabit.engine;

/** The engine's host-side renderer class: every native entry point of the engine. */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** Where assets are read and the settings store is written; before nativeInit. */
    public static native void nativeSetPaths(String assetRoot, String writableDir);

    /** The drawing surface was created (surface size in pixels): the renderer start. */
    public static native void nativeInit(int width, int height);

    /** One frame, timed by the real clock. */
    public static native void nativeRender();

    /** One frame with the given dt in seconds. */
    public static native void nativeStep(float seconds);

    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    /** An Android key code; true for a key that the remote map knows. */
    public static native boolean nativeKeyDown(int keyCode);

    /** The app entered the background. */
    public static native void nativeOnPause();

    /** The app is about to enter the foreground. */
    public static native void nativeOnResume();

    /** False once the director has ended. */
    public static native boolean nativeIsRunning();

    /** The running scene as JSON. */
    public static native String nativeDescribeScene();

    /** The sound log since the last call, JSON lines. */
    public static native String nativeTakeSoundLog();

    /** The log lines since the last call, one per line. */
    public static native String nativeTakeLog();

    /** Saves the last drawn frame as PNG; false when it cannot be written. */
    public static native boolean nativeSnapshot(String pngPath);
}
