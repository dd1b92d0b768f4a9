package com.quillon.kestrel;

/** What the game service tells the game about its connection, on any thread. */
public interface GameCenterListener {
    void onConnect();

    void onCreateBridge();

    void onDestroyBridge();
}
