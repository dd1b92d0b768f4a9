package com.quillon.torello.platform;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;

/**
 * The invocation handler behind every proxy the game's native code makes: each call on the proxy
 * goes straight to the C++ object registered under {@code peer}.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private final long peer;

    public NativeInvocationHandler(long peer) {
        this.peer = peer;
    }

    @Override
    public native Object invoke(Object proxy, Method method, Object[] args) throws Throwable;
}
