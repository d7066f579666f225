// Per-frame figures of the unchanged game binary, for scripts/web_figures.sh. Loaded with
// LD_PRELOAD, it reads the clock before and after each SDL_RenderPresent and, as the program
// exits, writes the two times of a present a line (milliseconds, monotonic clock) to the file
// TESSILO_PRESENT_TIMES names.
// Under callgrind (--collect-atstart=no), TESSILO_COUNT_PRESENTS="FROM TO" collects the
// instructions of the frames after present FROM up to present TO.
// With TESSILO_FIXED_ENTROPY set, std::random_device gives the same numbers every run, so two
// builds play the same figures and their counts compare.
// C, not C++: the script builds it beside the game, not as one of the benchmarks.
#define _GNU_SOURCE  // RTLD_NEXT
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <valgrind/callgrind.h>

enum { kKeptFrames = 1 << 16 };
static double presentStartedAt[kKeptFrames];
static double presentedAt[kKeptFrames];
static int presented;

static double nowMilliseconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// Collection goes on after present `from` and off after present `to` (none asked: -1).
static void countedPresents(int* from, int* to) {
  static int first = -2, last = -1;
  if (first == -2) {
    const char* range = getenv("TESSILO_COUNT_PRESENTS");
    first = -1;
    if (range && sscanf(range, "%d %d", &first, &last) != 2) first = last = -1;
  }
  *from = first;
  *to = last;
}

void SDL_RenderPresent(void* renderer) {
  static void (*sdlPresent)(void*);
  if (!sdlPresent) sdlPresent = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  const double started = nowMilliseconds();
  if (sdlPresent) sdlPresent(renderer);
  if (presented < kKeptFrames) {
    presentStartedAt[presented] = started;
    presentedAt[presented] = nowMilliseconds();
  }
  ++presented;
  int from, to;
  countedPresents(&from, &to);
  if (presented == from || presented == to) CALLGRIND_TOGGLE_COLLECT;
}

// std::random_device::_M_getval(), which every draw of the device calls.
unsigned int _ZNSt13random_device9_M_getvalEv(void* device) {
  static unsigned int (*libraryDraw)(void*);
  static unsigned int drawn;
  if (getenv("TESSILO_FIXED_ENTROPY")) return 0x9e3779b9u * ++drawn;
  if (!libraryDraw) {
    libraryDraw = (unsigned int (*)(void*))dlsym(RTLD_NEXT, "_ZNSt13random_device9_M_getvalEv");
  }
  return libraryDraw ? libraryDraw(device) : 0;
}

__attribute__((destructor)) static void writeTimes(void) {
  const char* name = getenv("TESSILO_PRESENT_TIMES");
  FILE* out = name ? fopen(name, "w") : NULL;
  if (!out) return;
  for (int i = 0; i < presented && i < kKeptFrames; ++i) {
    fprintf(out, "%.4f %.4f\n", presentStartedAt[i], presentedAt[i]);
  }
  fclose(out);
}
