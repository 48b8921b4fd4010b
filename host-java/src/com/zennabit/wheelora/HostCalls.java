package com.zennabit.wheelora;

import java.util.ArrayList;
import java.util.List;

/** The calls that the library made on this host, in order, for the test driver to check. */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    /** Records one call, written as name(arg, ...), strings in quotes. */
    static synchronized void record(String name, Object... args) {
        StringBuilder sb = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) sb.append(", ");
            if (args[i] instanceof String) sb.append('"').append(args[i]).append('"');
            else sb.append(args[i]);
        }
        calls.add(sb.append(')').toString());
    }

    /** Every call recorded so far, oldest first. */
    public static synchronized List<String> all() {
        return new ArrayList<>(calls);
    }

    /** The recorded calls since the last take, and forgets them. */
    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }
}
