package com.quillon.kestrel;

import android.app.Activity;
import com.quillon.torello.platform.NativeMessages;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import torello.doubles.CallLog;
import torello.doubles.MiniJson;

/**
 * Stand-in for the native game service. It keeps the listener that initialize receives, and a
 * test can make it call that listener from a Java thread of its own. Saved games live in memory by
 * file name; save and load answer as a phone's service does, from a thread of their own, with a
 * message to the callback object: OnGameCenterSave or OnGameCenterLoad and a JSON object with
 * "filename", "timestamp" and "data" (after a load, the text saved under that name). A failed
 * request answers with an "error" member instead of the data. A test can make the service answer,
 * fail, or never answer.
 */
public final class GameCenter {
    /** How the stand-in answers save and load. */
    public static final String ANSWER = "answer";
    public static final String FAIL = "fail";
    public static final String NEVER = "never";

    private static final GameCenter instance = new GameCenter();
    private volatile GameCenterListener listener;
    private final Map<String, String> snapshots = new HashMap<>();
    private final List<Thread> answering = new ArrayList<>();
    private volatile String answerMode = answerModeAtStart();

    private GameCenter() {}

    public static GameCenter getInstance() {
        CallLog.record();
        return instance;
    }

    public boolean initialize(Activity activity, GameCenterListener listener, boolean useSave) {
        CallLog.record(activity, listener, useSave);
        this.listener = listener;
        // A game built with the Android family and run against the stand-ins: with
        // TORELLO_STANDIN_SIGN_IN=1 the player is signed in at once, as on a phone after the
        // service's sign-in, from the service's own thread.
        if ("1".equals(System.getenv("TORELLO_STANDIN_SIGN_IN"))) {
            new Thread(() -> {
                listener.onConnect();
                listener.onCreateBridge();
            }, "game-service-sign-in").start();
        }
        return true;
    }

    /** TORELLO_STANDIN_ANSWER (answer, fail or never) sets how a game run against the stand-ins is answered. */
    private static String answerModeAtStart() {
        String mode = System.getenv("TORELLO_STANDIN_ANSWER");
        return mode == null || !(mode.equals(FAIL) || mode.equals(NEVER)) ? ANSWER : mode;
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
        String mode = answerMode;
        if (mode.equals(NEVER)) return;
        if (mode.equals(ANSWER)) {
            synchronized (snapshots) {
                snapshots.put(filename, data);
            }
        }
        answer(callbackObject, "OnGameCenterSave", filename, mode.equals(ANSWER) ? data : null,
                mode.equals(ANSWER) ? null : "the snapshot could not be written");
    }

    public void load(String callbackObject, String filename) {
        CallLog.record(callbackObject, filename);
        String mode = answerMode;
        if (mode.equals(NEVER)) return;
        String data;
        synchronized (snapshots) {
            data = snapshots.get(filename);
        }
        String error = mode.equals(ANSWER) ? (data == null ? "no snapshot named " + filename : null)
                                           : "the snapshot could not be read";
        answer(callbackObject, "OnGameCenterLoad", filename, error == null ? data : null, error);
    }

    private void answer(String callbackObject, String method, String filename, String data, String error) {
        StringBuilder json = new StringBuilder("{\"filename\":");
        MiniJson.quote(json, filename);
        json.append(",\"timestamp\":").append(System.currentTimeMillis());
        if (error == null) {
            json.append(",\"data\":");
            MiniJson.quote(json, data == null ? "" : data);
        } else {
            json.append(",\"error\":");
            MiniJson.quote(json, error);
        }
        json.append('}');
        String payload = json.toString();
        Thread thread = new Thread(() -> NativeMessages.sendMessage(callbackObject, method, payload),
                "game-service-answer");
        synchronized (answering) {
            answering.add(thread);
        }
        thread.start();
    }

    /** For tests: from now on save and load answer (ANSWER), answer with an error (FAIL) or never (NEVER). */
    public static void answerWith(String mode) {
        if (!mode.equals(ANSWER) && !mode.equals(FAIL) && !mode.equals(NEVER)) {
            throw new IllegalArgumentException(mode);
        }
        instance.answerMode = mode;
    }

    /** For tests: waits until every answer sent so far has been handed to the game. */
    public static void awaitAnswers() throws InterruptedException {
        List<Thread> threads;
        synchronized (instance.answering) {
            threads = new ArrayList<>(instance.answering);
            instance.answering.clear();
        }
        for (Thread t : threads) t.join();
    }

    /** For tests: answers normally again and forgets the saved games. */
    public static void reset() throws InterruptedException {
        awaitAnswers();
        instance.answerMode = ANSWER;
        synchronized (instance.snapshots) {
            instance.snapshots.clear();
        }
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
