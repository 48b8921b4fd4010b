package com.zennabit.wheelora;

/** The host's analytics class: the library reports events and page views here. */
public final class UmengAnalytics {
    private UmengAnalytics() {}

    /** One report: an event or page name and its kind (0 event, 1 page begins, 2 page ends). */
    public static void sendAnalyticsMeg(String name, int kind) {
        HostCalls.record("sendAnalyticsMeg", name, kind);
    }
}
