// LeakSanitizer's defaults for a program that runs a JVM. Its scan of thread-local storage trips
// over the JVM's guard pages, so that scan is off; and the JVM keeps its own allocations for the
// whole run without freeing them at exit, which is not ours to report. LSAN_OPTIONS still wins.

extern "C" const char* __lsan_default_options() {
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjava.so\n"
           "leak:libjimage.so\n"
           "leak:libzip.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n"
           // Held only through thread-local storage, which is not scanned here.
           "leak:add_to_global_resize\n"
           "leak:libglib-2.0.so\n";
}
