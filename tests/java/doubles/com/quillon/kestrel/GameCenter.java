package com.quillon.kestrel;

import android.app.Activity;
import torello.doubles.CallLog;

/**
 * Stand-in for the native game service. It keeps the listener that initialize receives, and a
 * test can make it call that listener from a Java thread of its own.
 */
public final class GameCenter {
    private static final GameCenter instance = new GameCenter();
    private volatile GameCenterListener listener;

    private GameCenter() {}

    public static GameCenter getInstance() {
        CallLog.record();
        return instance;
    }

    public boolean initialize(Activity activity, GameCenterListener listener, boolean useSave) {
        CallLog.record(activity, listener, useSave);
        this.listener = listener;
        return true;
    }

    public void showAchievements() {
        CallLog.record();
    }

    public void achievementUnlock(String name) {
        CallLog.record(name);
    }

    public void achievementIncrement(String name, int numSteps, int maximum) {
        CallLog.record(name, numSteps, maximum);
    }

    public void achievementSteps(String name, int current, int maximum) {
        CallLog.record(name, current, maximum);
    }

    public void showAllLeaderboards() {
        CallLog.record();
    }

    public void showLeaderboard(String name) {
        CallLog.record(name);
    }

    public void submitScore(String name, long score) {
        CallLog.record(name, score);
    }

    public void save(String callbackObject, String filename, String data) {
        CallLog.record(callbackObject, filename, data);
    }

    public void load(String callbackObject, String filename) {
        CallLog.record(callbackObject, filename);
    }

    /**
     * For tests: calls the listener's method ("onConnect", "onCreateBridge", "onDestroyBridge") on a
     * new thread named threadName and waits for it; what the listener throws is thrown here.
     */
    public static void callListener(String method, String threadName) throws Throwable {
        GameCenterListener l = instance.listener;
        if (l == null) throw new IllegalStateException("no listener: initialize was not called");
        Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(() -> {
            try {
                switch (method) {
                    case "onConnect": l.onConnect(); break;
                    case "onCreateBridge": l.onCreateBridge(); break;
                    case "onDestroyBridge": l.onDestroyBridge(); break;
                    default: throw new IllegalArgumentException(method);
                }
            } catch (Throwable t) {
                failure[0] = t;
            }
        }, threadName);
        thread.start();
        thread.join();
        if (failure[0] != null) throw failure[0];
    }

    /** For tests: the listener that initialize received, or null. */
    public static GameCenterListener listener() {
        return instance.listener;
    }
}
