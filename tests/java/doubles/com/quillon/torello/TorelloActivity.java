package com.quillon.torello;

import android.app.Activity;

/** Stand-in for the game's host activity, which publishes itself for the native side. */
public class TorelloActivity extends Activity {
    public static Activity currentActivity = new TorelloActivity();
}
