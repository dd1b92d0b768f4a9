/* What presenting alone costs: a 540x960 window on SDL's software path (no GL) that, 60 times a
 * second, pumps the window's events, paints two small rectangles (one of them moving, as a falling
 * ring does) and sends only those to the display, then sleeps until the next frame. No game, no
 * planning, no blending: the floor under the game's own CPU share at 60 frames a second. Run it as
 * the other program of bench/cpu-share.sh to compare the game with it:
 *
 *   cc -O2 -o /tmp/present-floor bench/tools/present-floor.c $(sdl2-config --cflags --libs)
 *   bench/cpu-share.sh -- /tmp/present-floor 40
 */
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 40;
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
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int frame = 0; frame < seconds * 60; ++frame) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            if (event.type == SDL_QUIT) frame = seconds * 60;
        SDL_Rect rects[2] = {{100, (frame * 3) % 800, 60, 75}, {300, 500, 60, 80}};
        SDL_FillRect(surface, &rects[0], SDL_MapRGB(surface->format, 200, 40, (Uint8)frame));
        SDL_FillRect(surface, &rects[1], SDL_MapRGB(surface->format, 40, 200, (Uint8)frame));
        SDL_UpdateWindowSurfaceRects(window, rects, 2);
        next.tv_nsec += 16666667;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
