package torello.doubles;

import android.app.Activity;
import android.os.Bundle;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the stand-ins of the native half were asked to do. Every stand-in method reports itself
 * here with its arguments; the method's name and JNI descriptor are read off the call stack, so a
 * record says exactly which Java method the native side reached. A test can also make a method
 * throw, and reads the whole log back as JSON.
 */
public final class CallLog {
    private static final class Call {
        final String className;
        final String method;
        final String descriptor;
        final String thread;
        final Object[] args;

        Call(String className, String method, String descriptor, String thread, Object[] args) {
            this.className = className;
            this.method = method;
            this.descriptor = descriptor;
            this.thread = thread;
            this.args = args;
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final Map<String, String> failures = new HashMap<>();

    private CallLog() {}

    /** The stand-in method that called into this class. */
    public static StackWalker.StackFrame caller() {
        return StackWalker.getInstance(StackWalker.Option.RETAIN_CLASS_REFERENCE)
                .walk(frames -> frames.filter(f -> f.getDeclaringClass() != CallLog.class).findFirst())
                .orElseThrow();
    }

    /** Records a call of the calling method, then throws if the test asked for that. */
    public static void record(Object... args) {
        StackWalker.StackFrame frame = caller();
        synchronized (CallLog.class) {
            calls.add(new Call(frame.getClassName(), frame.getMethodName(), frame.getDescriptor(),
                    Thread.currentThread().getName(), args.clone()));
        }
        failIfAsked(frame);
    }

    /** Throws the failure a test set for the calling method, if any. */
    public static void failIfAsked(StackWalker.StackFrame frame) {
        String failure;
        synchronized (CallLog.class) {
            failure = failures.get(frame.getClassName() + "." + frame.getMethodName());
            if (failure == null) failure = failures.get(frame.getMethodName());
        }
        if (failure != null) throw new IllegalStateException(failure);
    }

    /** From now on the method ("submitScore", or "android.os.Bundle.putLong") throws IllegalStateException(message). */
    public static synchronized void failOn(String method, String message) {
        failures.put(method, message);
    }

    /** Forgets every call and every failure. */
    public static synchronized void clear() {
        calls.clear();
        failures.clear();
    }

    /** Every call so far, oldest first: [{"class", "method", "descriptor", "thread", "args"}]. */
    public static synchronized String json() {
        StringBuilder out = new StringBuilder("[");
        for (int i = 0; i < calls.size(); i++) {
            Call c = calls.get(i);
            if (i > 0) out.append(',');
            out.append("{\"class\":");
            MiniJson.quote(out, c.className);
            out.append(",\"method\":");
            MiniJson.quote(out, c.method);
            out.append(",\"descriptor\":");
            MiniJson.quote(out, c.descriptor);
            out.append(",\"thread\":");
            MiniJson.quote(out, c.thread);
            out.append(",\"args\":");
            writeArgs(out, c.args);
            out.append('}');
        }
        return out.append(']').toString();
    }

    /** One value as the log writes it (a bundle as {"bundle": [its puts]}). */
    public static String describe(Object value) {
        StringBuilder out = new StringBuilder();
        writeValue(out, value);
        return out.toString();
    }

    /** Writes the values as a JSON array, the way call arguments appear in the log. */
    public static void writeValueList(StringBuilder out, Object... values) {
        writeArgs(out, values);
    }

    static void writeArgs(StringBuilder out, Object[] args) {
        out.append('[');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) out.append(',');
            writeValue(out, args[i]);
        }
        out.append(']');
    }

    static void writeValue(StringBuilder out, Object value) {
        if (value instanceof Bundle) {
            out.append("{\"bundle\":");
            ((Bundle) value).writePuts(out);
            out.append('}');
        } else if (value instanceof Activity) {
            out.append("{\"activity\":");
            MiniJson.quote(out, value.getClass().getName());
            out.append('}');
        } else if (value == null || value instanceof String || value instanceof Boolean || value instanceof Number) {
            MiniJson.write(out, value);
        } else {
            out.append("{\"object\":");
            MiniJson.quote(out, value.getClass().getName());
            out.append(",\"interfaces\":[");
            Class<?>[] interfaces = value.getClass().getInterfaces();
            for (int i = 0; i < interfaces.length; i++) {
                if (i > 0) out.append(',');
                MiniJson.quote(out, interfaces[i].getName());
            }
            out.append("]}");
        }
    }
}
