package com.zennabit.hosttest;

/**
 * An OpenGL ES 2 context of the test host, as an Android host's GL surface view has one current
 * on its renderer thread: made and destroyed by a small native library of the test host
 * (libwheelora_testgl.so), on an offscreen surface of Mesa's software rasteriser.
 */
public final class GlContext {
    static {
        System.loadLibrary("wheelora_testgl");
    }

    private GlContext() {}

    /** Makes a context with a width x height surface current on the calling thread; false when EGL cannot. */
    public static native boolean makeCurrent(int width, int height);

    /** Destroys the context made last (lost, as when the host's surface goes away). */
    public static native void destroy();
}
