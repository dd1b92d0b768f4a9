package android.os;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import torello.doubles.CallLog;

/**
 * Stand-in for Android's Bundle: keeps its values and remembers each put in order, with the JNI
 * descriptor of the method that was reached. A put can be told to throw through CallLog.failOn.
 */
public class Bundle {
    private final Map<String, Object> values = new LinkedHashMap<>();
    private final List<String> puts = new ArrayList<>();

    public Bundle() {}

    public void putLong(String key, long value) {
        put(key, value);
    }

    public void putDouble(String key, double value) {
        put(key, value);
    }

    public void putString(String key, String value) {
        put(key, value);
    }

    public Object get(String key) {
        return values.get(key);
    }

    public int size() {
        return values.size();
    }

    private synchronized void put(String key, Object value) {
        StackWalker.StackFrame frame = StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE)
                .walk(frames -> frames.skip(1).findFirst())
                .orElseThrow();
        CallLog.failIfAsked(frame);
        StringBuilder out = new StringBuilder("{\"method\":\"").append(frame.getMethodName())
                .append("\",\"descriptor\":\"").append(frame.getDescriptor()).append("\",\"args\":");
        CallLog.writeValueList(out, key, value);
        puts.add(out.append('}').toString());
        values.put(key, value);
    }

    /** The puts so far as a JSON array. */
    public synchronized void writePuts(StringBuilder out) {
        out.append('[').append(String.join(",", puts)).append(']');
    }
}
