// The test programs under node cannot mount a file system (tests/support/ScratchMount.h): these
// refuse as a process without the right would, and the tests that need one skip with the reason.
#include <cerrno>

extern "C" int mount(const char*, const char*, const char*, unsigned long, const void*) {
    errno = EPERM;
    return -1;
}

extern "C" int umount2(const char*, int) {
    errno = EINVAL;
    return -1;
}
