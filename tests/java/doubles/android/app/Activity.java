package android.app;

/** Stand-in for Android's Activity: only its identity matters to the native calls. */
public class Activity {}
