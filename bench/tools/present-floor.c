/* What presenting alone costs: a 540x960 window on SDL's software path (no GL) that, 60 times a
 * second, pumps the window's events, paints two small rectangles (one of them moving, as a falling
 * ring does) and sends only those to the display, then sleeps until the next frame. No game, no
 * planning, no blending: the floor under the game's own CPU share at 60 frames a second. Run it as
 * the other program of bench/cpu-share.sh to compare the game with it:
 *
 *   cc -O2 -o /tmp/present-floor bench/tools/present-floor.c $(sdl2-config --cflags --libs)
 *   bench/cpu-share.sh -- /tmp/present-floor 40
 *
 * A second argument sets another frame rate (present-floor 40 30: 30 frames a second).
 */
#include <SDL2/SDL.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 40;
    const int fps = argc > 2 ? atoi(argv[2]) : 60;
    if (seconds <= 0 || fps <= 0 || fps > 1000) {
        fprintf(stderr, "usage: present-floor [SECONDS > 0] [FRAMES A SECOND, 1-1000]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "present-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("present floor", 0, 0, 540, 960, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface) {
        fprintf(stderr, "present-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 20, 20, 60));
    SDL_UpdateWindowSurface(window);
    int interrupted = 0;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int frame = 0; frame < seconds * fps; ++frame) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            if (event.type == SDL_QUIT) {
                fprintf(stderr, "present-floor: asked to quit after %d frames\n", frame);
                frame = seconds * fps;
            }
        SDL_Rect rects[2] = {{100, (frame * 3) % 800, 60, 75}, {300, 500, 60, 80}};
        SDL_FillRect(surface, &rects[0], SDL_MapRGB(surface->format, 200, 40, (Uint8)frame));
        SDL_FillRect(surface, &rects[1], SDL_MapRGB(surface->format, 40, 200, (Uint8)frame));
        SDL_UpdateWindowSurfaceRects(window, rects, 2);
        next.tv_nsec += 1000000000L / fps;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        // A signal cuts a sleep short: sleep the rest, so the floor presents no extra frames.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL) == EINTR) ++interrupted;
    }
    if (interrupted) fprintf(stderr, "present-floor: %d sleeps interrupted by a signal\n", interrupted);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
