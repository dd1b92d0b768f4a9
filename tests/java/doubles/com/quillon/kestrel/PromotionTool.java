package com.quillon.kestrel;

import torello.doubles.CallLog;

/** Stand-in for the native store pages and share sheet. */
public final class PromotionTool {
    private PromotionTool() {}

    public static void openStoreAppPage(boolean rating) {
        CallLog.record(rating);
    }

    public static void openStoreDeveloperPage(String address) {
        CallLog.record(address);
    }

    public static void shareImage(String subject, String message, String imagePath) {
        CallLog.record(subject, message, imagePath);
    }
}
