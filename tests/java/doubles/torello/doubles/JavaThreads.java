package torello.doubles;

import com.quillon.torello.platform.NativeMessages;

/** For tests: calls into the game from Java threads of their own, as the native half does. */
public final class JavaThreads {
    private JavaThreads() {}

    /** Sends the message from a new thread and waits for that thread. */
    public static void sendMessage(String object, String method, String payload) throws Throwable {
        Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(() -> {
            try {
                NativeMessages.sendMessage(object, method, payload);
            } catch (Throwable t) {
                failure[0] = t;
            }
        }, "native-half");
        thread.start();
        thread.join();
        if (failure[0] != null) throw failure[0];
    }
}
