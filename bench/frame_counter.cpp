// Preloaded into a program (LD_PRELOAD): counts its buffer swaps and display
// lists from outside the program's logic, samples time and resident size, and
// ends the process after a set number of frames or seconds.
//   QUORVEL_FRAMES   end after this many swaps
//   QUORVEL_SECONDS  end at the first swap this many seconds after the warm-up
//   QUORVEL_WARMUP   swaps before time and resident size are first sampled (10)
//   QUORVEL_REPORT   file that gets the figures as key=value lines (stderr if unset)
//   QUORVEL_PAUSE_AT comma-separated swaps after which the process stops itself
//                    (SIGSTOP) until continued, so that a frame can be captured
#include <GL/glut.h>
#include <dlfcn.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Sample {
    double wall = 0;  // seconds, monotonic clock
    double cpu = 0;   // seconds of CPU used by all threads of the process
    long rssKib = 0;
};

struct Counter {
    long frameLimit = 0;
    double secondLimit = 0;
    long warmup = 10;
    long frames = 0;
    Sample warm;
    long listsGenerated = 0;
    long newListCalls = 0;
    unsigned int names[16] = {};  // distinct names given to glNewList
    int distinctNames = 0;
    bool namesOverflowed = false;
    long pauseAt[32] = {};  // swap numbers from QUORVEL_PAUSE_AT
    int pauses = 0;
};

Counter counter;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

long ResidentKib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

Sample Now() { return {Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_PROCESS_CPUTIME_ID), ResidentKib()}; }

long EnvLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtol(text, nullptr, 10) : fallback;
}

// Runs before the program's main: reads the limits once.
__attribute__((constructor)) void ReadLimits() {
    counter.frameLimit = EnvLong("QUORVEL_FRAMES", 0);
    counter.warmup = EnvLong("QUORVEL_WARMUP", 10);
    const char* seconds = std::getenv("QUORVEL_SECONDS");
    counter.secondLimit = seconds ? std::strtod(seconds, nullptr) : 0;
    for (const char* text = std::getenv("QUORVEL_PAUSE_AT"); text && counter.pauses < 32;) {
        char* end = nullptr;
        const long frame = std::strtol(text, &end, 10);
        if (end == text) break;
        counter.pauseAt[counter.pauses++] = frame;
        text = *end == ',' ? end + 1 : nullptr;
    }
}

// Stops the process after the swaps listed in QUORVEL_PAUSE_AT. The swapped
// image may still sit in the X connection's buffer: a round trip to the server
// first makes sure the window shows it while the process is stopped.
void PauseIfAsked(long frame) {
    bool listed = false;
    for (int i = 0; i < counter.pauses; ++i) listed = listed || counter.pauseAt[i] == frame;
    if (!listed) return;
    glFinish();
    using CurrentDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    const auto currentDisplay = reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
    const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (currentDisplay && sync && currentDisplay()) sync(currentDisplay(), 0);
    std::raise(SIGSTOP);
}

void Report(const Sample& end) {
    const char* path = std::getenv("QUORVEL_REPORT");
    std::FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out) return;
    const long timed = counter.frames - counter.warmup;
    std::fprintf(out, "frames=%ld\nwarmup=%ld\ntimed_frames=%ld\n", counter.frames, counter.warmup, timed);
    std::fprintf(out, "wall_seconds=%.6f\ncpu_seconds=%.6f\n", end.wall - counter.warm.wall,
                 end.cpu - counter.warm.cpu);
    std::fprintf(out, "rss_start_kib=%ld\nrss_end_kib=%ld\n", counter.warm.rssKib, end.rssKib);
    std::fprintf(out, "lists_generated=%ld\nnewlist_calls=%ld\ndistinct_list_names=%d%s\n",
                 counter.listsGenerated, counter.newListCalls, counter.distinctNames,
                 counter.namesOverflowed ? "+" : "");
    if (out != stderr) std::fclose(out);
}

template <typename Function>
Function Next(const char* name) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "frame counter: %s not found\n", name);
        std::_Exit(2);
    }
    return reinterpret_cast<Function>(symbol);
}

}  // namespace

extern "C" {

GLuint glGenLists(GLsizei range) {
    static const auto real = Next<GLuint (*)(GLsizei)>("glGenLists");
    const GLuint first = real(range);
    if (first != 0) counter.listsGenerated += range;
    return first;
}

void glNewList(GLuint list, GLenum mode) {
    static const auto real = Next<void (*)(GLuint, GLenum)>("glNewList");
    ++counter.newListCalls;
    bool known = false;
    for (int i = 0; i < counter.distinctNames; ++i) known = known || counter.names[i] == list;
    if (!known) {
        if (counter.distinctNames < 16)
            counter.names[counter.distinctNames++] = list;
        else
            counter.namesOverflowed = true;
    }
    real(list, mode);
}

void glutSwapBuffers() {
    static const auto real = Next<void (*)()>("glutSwapBuffers");
    real();
    ++counter.frames;
    PauseIfAsked(counter.frames);
    if (counter.frames == counter.warmup) counter.warm = Now();
    if (counter.frames <= counter.warmup) return;
    const bool enoughFrames = counter.frameLimit > 0 && counter.frames >= counter.frameLimit;
    bool enoughTime = false;
    if (counter.secondLimit > 0) enoughTime = Seconds(CLOCK_MONOTONIC) - counter.warm.wall >= counter.secondLimit;
    if (enoughFrames || enoughTime) {
        Report(Now());
        std::exit(0);
    }
}

}  // extern "C"
