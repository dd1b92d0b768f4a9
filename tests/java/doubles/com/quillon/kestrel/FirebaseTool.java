package com.quillon.kestrel;

import android.os.Bundle;
import java.util.HashMap;
import java.util.Map;
import torello.doubles.CallLog;
import torello.doubles.MiniJson;

/**
 * Stand-in for the native analytics and remote configuration. Remote values answer from the
 * defaults given to initialize, unless a test overrides a key.
 */
public final class FirebaseTool {
    private static final FirebaseTool instance = new FirebaseTool();
    private final Map<String, Object> values = new HashMap<>();

    private FirebaseTool() {}

    public static FirebaseTool getInstance() {
        CallLog.record();
        return instance;
    }

    public void initialize(boolean debugBuild, String defaultsJson) {
        CallLog.record(debugBuild, defaultsJson);
        if (defaultsJson == null) return;
        @SuppressWarnings("unchecked")
        Map<String, Object> defaults = (Map<String, Object>) MiniJson.parse(defaultsJson);
        synchronized (values) {
            defaults.forEach(values::putIfAbsent);
        }
    }

    public void logEvent(String name, Bundle params) {
        CallLog.record(name, params);
    }

    public boolean getRemoteConfigBoolean(String key) {
        CallLog.record(key);
        Object v = value(key);
        if (v instanceof Boolean) return (Boolean) v;
        return v instanceof String && Boolean.parseBoolean((String) v);
    }

    public long getRemoteConfigLong(String key) {
        CallLog.record(key);
        Object v = value(key);
        if (v instanceof Number) return ((Number) v).longValue();
        try {
            return v instanceof String ? Long.parseLong((String) v) : 0L;
        } catch (NumberFormatException e) {
            return 0L;
        }
    }

    public double getRemoteConfigDouble(String key) {
        CallLog.record(key);
        Object v = value(key);
        if (v instanceof Number) return ((Number) v).doubleValue();
        try {
            return v instanceof String ? Double.parseDouble((String) v) : 0.0;
        } catch (NumberFormatException e) {
            return 0.0;
        }
    }

    public String getRemoteConfigString(String key) {
        CallLog.record(key);
        Object v = value(key);
        return v == null ? "" : v.toString();
    }

    /** For tests: the remote service overrides key with this JSON value. */
    public static void overrideRemoteValue(String key, String jsonValue) {
        synchronized (instance.values) {
            instance.values.put(key, MiniJson.parse(jsonValue));
        }
    }

    /** For tests: forgets defaults and overrides. */
    public static void reset() {
        synchronized (instance.values) {
            instance.values.clear();
        }
    }

    private Object value(String key) {
        synchronized (values) {
            return values.get(key);
        }
    }
}
