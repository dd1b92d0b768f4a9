package com.quillon.torello.platform;

/**
 * The way back from the native half to the game: a message to a named scene object, with one text.
 * Any Java thread may send; the game delivers the message on its main thread at the start of its
 * next frame, as SendMessage(object, method, payload). The game service answers "OnGameCenterSave"
 * and "OnGameCenterLoad" this way, and the key-value store sends "OnValueChanged" to "CloudSync".
 */
public final class NativeMessages {
    private NativeMessages() {}

    /** Queues the message for the game's main thread; returns at once. */
    public static native void sendMessage(String object, String method, String payload);
}
