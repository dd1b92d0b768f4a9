/* Times a program's start as a player sees it: from the fork to the moment its first window is
 * mapped on the X display, and (with --file) to the moment a file it writes appears (the game's
 * first menu frame as a screenshot). Prints "window_ms=... file_ms=... start_s=..." (start_s: the
 * fork on the monotonic clock, which the game's frame log uses too) and stops the program; with
 * --wait it lets the program end by itself (until the timeout), so its logs are written whole.
 *
 *   window-start [--file PATH] [--timeout S] [--wait] -- COMMAND [ARG ...]
 */
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int file_ready(const char* path) {
    struct stat st;
    return path && stat(path, &st) == 0 && st.st_size > 0;
}

int main(int argc, char** argv) {
    const char* file = NULL;
    double timeout_ms = 10000.0;
    int wait_exit = 0;
    int i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--file") == 0 && i + 1 < argc) {
            file = argv[++i];
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout_ms = atof(argv[++i]) * 1000.0;
        } else if (strcmp(argv[i], "--wait") == 0) {
            wait_exit = 1;
        } else if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
    }
    if (i >= argc) {
        fprintf(stderr, "usage: window-start [--file PATH] [--timeout S] [--wait] -- COMMAND [ARG ...]\n");
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "window-start: no X display\n");
        return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
    if (file) unlink(file);
    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp(argv[i], argv + i);
        _exit(127);
    }
    double window_ms = -1.0, file_ms = -1.0;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    while (now_ms() - start < timeout_ms) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && window_ms < 0) window_ms = now_ms() - start;
        }
        if (file && file_ms < 0 && file_ready(file)) file_ms = now_ms() - start;
        if (window_ms >= 0 && (!file || file_ms >= 0)) break;
        poll(&pfd, 1, file ? 0 : 50);
        if (file) usleep(200);
    }
    if (wait_exit) {
        while (now_ms() - start < timeout_ms && waitpid(pid, NULL, WNOHANG) == 0) usleep(1000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
    printf("window_ms=%.1f file_ms=%.1f start_s=%.6f\n", window_ms, file_ms, start / 1000.0);
    XCloseDisplay(dpy);
    return window_ms < 0 ? 1 : 0;
}
