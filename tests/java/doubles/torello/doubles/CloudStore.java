package torello.doubles;

import com.quillon.torello.platform.NativeMessages;

/**
 * Stand-in for the phone's key-value cloud store's change notices: when values change elsewhere,
 * the store tells the game from a thread of its own, with the message OnValueChanged to the scene
 * object "CloudSync" and a JSON array of the changed keys.
 */
public final class CloudStore {
    private CloudStore() {}

    /**
     * Sends the notice for these keys (separated by spaces) from a new thread and waits until it
     * has been handed over.
     */
    public static void notifyChanged(String spaceSeparatedKeys) throws InterruptedException {
        String[] keys = spaceSeparatedKeys.trim().isEmpty() ? new String[0] : spaceSeparatedKeys.trim().split(" +");
        StringBuilder json = new StringBuilder("[");
        for (int i = 0; i < keys.length; i++) {
            if (i > 0) json.append(',');
            MiniJson.quote(json, keys[i]);
        }
        json.append(']');
        String payload = json.toString();
        Thread thread = new Thread(() -> NativeMessages.sendMessage("CloudSync", "OnValueChanged", payload),
                "cloud-store-notice");
        thread.start();
        thread.join();
    }
}
