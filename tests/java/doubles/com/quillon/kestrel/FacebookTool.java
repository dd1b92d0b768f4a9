package com.quillon.kestrel;

import android.os.Bundle;
import torello.doubles.CallLog;

/** Stand-in for the native second analytics service. */
public final class FacebookTool {
    private static final FacebookTool instance = new FacebookTool();

    private FacebookTool() {}

    public static FacebookTool getInstance() {
        CallLog.record();
        return instance;
    }

    public void initialize() {
        CallLog.record();
    }

    public void logEvent(String name, Bundle params) {
        CallLog.record(name, params);
    }
}
