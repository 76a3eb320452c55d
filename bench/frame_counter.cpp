// Preloaded into a program (LD_PRELOAD): counts its buffer swaps and display
// lists from outside the program's logic, samples time and resident size, and
// ends the process after a set number of frames or seconds.
//   QUORVEL_FRAMES   end after this many swaps
//   QUORVEL_SECONDS  end at the first swap this many seconds after the warm-up
//   QUORVEL_WARMUP   swaps before time and resident size are first sampled (10)
//   QUORVEL_REPORT   file that gets the figures as key=value lines (stderr if unset)
//   QUORVEL_RSS_WINDOW with QUORVEL_SECONDS: seconds at the start (after the
//                    warm-up) and at the end of the run over which the lowest
//                    and highest resident size are kept, sampled every 10 ms;
//                    the renderer's per-frame buffers make a single sample
//                    swing by a megabyte or two
//   QUORVEL_PAUSE_AT comma-separated swaps after which the process stops itself
//                    (SIGSTOP) until continued, so that a frame can be captured
//   QUORVEL_GRAB_AT  comma-separated swaps whose frame is read back with
//                    glReadPixels just before the swap and written to
//                    QUORVEL_GRAB_DIR/frame-N.ppm: where no tool can capture
//                    the window (a Wayland compositor's), and for the browser
//                    tests' desktop frames (with QUORVEL_FRAMES, the last)
// It counts glutSwapBuffers, which a program calls in a shared GLUT, or else
// eglSwapBuffers, which a GLUT linked into the program calls (the native
// Wayland build): a process calls one of the two.
#include "gl.h"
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

// Lowest and highest resident size seen in a window of the run.
struct RssRange {
    long lowKib = 0;
    long highKib = 0;
    int samples = 0;

    void Add(long kib) {
        if (samples == 0 || kib < lowKib) lowKib = kib;
        if (samples == 0 || kib > highKib) highKib = kib;
        ++samples;
    }
};

struct Counter {
    long frameLimit = 0;
    double secondLimit = 0;
    long warmup = 10;
    long frames = 0;
    Sample warm;
    double rssWindow = 0;      // seconds; 0 leaves the windows empty
    double nextRssSample = 0;  // seconds after the warm-up
    RssRange startRss, endRss;
    char renderer[128] = "unknown";  // GL_RENDERER, read at the end of the warm-up
    long listsGenerated = 0;
    long newListCalls = 0;
    unsigned int names[16] = {};  // distinct names given to glNewList
    int distinctNames = 0;
    bool namesOverflowed = false;
    long pauseAt[32] = {};  // swap numbers from QUORVEL_PAUSE_AT
    int pauses = 0;
    long grabAt[32] = {};  // swap numbers from QUORVEL_GRAB_AT
    int grabs = 0;
    const char* grabDir = nullptr;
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

// Reads a comma-separated list of swap numbers, at most 32.
int ReadFrameList(const char* name, long* frames) {
    int count = 0;
    for (const char* text = std::getenv(name); text && count < 32;) {
        char* end = nullptr;
        const long frame = std::strtol(text, &end, 10);
        if (end == text) break;
        frames[count++] = frame;
        text = *end == ',' ? end + 1 : nullptr;
    }
    return count;
}

// Runs before the program's main: reads the limits once.
__attribute__((constructor)) void ReadLimits() {
    counter.frameLimit = EnvLong("QUORVEL_FRAMES", 0);
    counter.warmup = EnvLong("QUORVEL_WARMUP", 10);
    const char* seconds = std::getenv("QUORVEL_SECONDS");
    counter.secondLimit = seconds ? std::strtod(seconds, nullptr) : 0;
    const char* window = std::getenv("QUORVEL_RSS_WINDOW");
    counter.rssWindow = window ? std::strtod(window, nullptr) : 0;
    counter.pauses = ReadFrameList("QUORVEL_PAUSE_AT", counter.pauseAt);
    counter.grabs = ReadFrameList("QUORVEL_GRAB_AT", counter.grabAt);
    counter.grabDir = std::getenv("QUORVEL_GRAB_DIR");
}

bool Listed(const long* frames, int count, long frame) {
    for (int i = 0; i < count; ++i)
        if (frames[i] == frame) return true;
    return false;
}

// Writes the frame about to be swapped, read from the back buffer as RGB, to
// QUORVEL_GRAB_DIR/frame-N.ppm (rows top down, as PPM has them). Ends the
// process if it cannot, so that a test never compares a missing frame.
void GrabIfAsked(long frame) {
    if (!counter.grabDir || !Listed(counter.grabAt, counter.grabs, frame)) return;
    using GetIntegers = void (*)(GLenum, GLint*);
    using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    using PixelStore = void (*)(GLenum, GLint);
    const auto getIntegers = reinterpret_cast<GetIntegers>(dlsym(RTLD_DEFAULT, "glGetIntegerv"));
    const auto readPixels = reinterpret_cast<ReadPixels>(dlsym(RTLD_DEFAULT, "glReadPixels"));
    const auto pixelStore = reinterpret_cast<PixelStore>(dlsym(RTLD_DEFAULT, "glPixelStorei"));
    GLint viewport[4] = {};
    if (getIntegers) getIntegers(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    char path[4096];
    std::snprintf(path, sizeof path, "%s/frame-%ld.ppm", counter.grabDir, frame);
    std::FILE* out = std::fopen(path, "wb");
    unsigned char* pixels = width > 0 && height > 0
                                ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3))
                                : nullptr;
    if (!readPixels || !pixelStore || !out || !pixels) {
        std::fprintf(stderr, "frame counter: cannot write frame %ld to %s\n", frame, path);
        std::_Exit(3);
    }
    pixelStore(GL_PACK_ALIGNMENT, 1);
    readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int row = height - 1; row >= 0; --row)
        std::fwrite(pixels + static_cast<size_t>(row) * width * 3, 1, static_cast<size_t>(width) * 3, out);
    std::free(pixels);
    if (std::fclose(out) != 0) std::_Exit(3);
}

// Stops the process after the swaps listed in QUORVEL_PAUSE_AT. The swapped
// image may still sit in the X connection's buffer: a round trip to the server
// first makes sure the window shows it while the process is stopped.
void PauseIfAsked(long frame) {
    if (!Listed(counter.pauseAt, counter.pauses, frame)) return;
    // Looked up by name rather than linked: the counter is also preloaded into
    // processes without GL (valgrind's and strace's start-up, the shell of
    // script), which must load it even when symbols are bound at load time.
    using Finish = void (*)();
    using CurrentDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    const auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"));
    if (finish) finish();
    const auto currentDisplay = reinterpret_cast<CurrentDisplay>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
    const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (currentDisplay && sync && currentDisplay()) sync(currentDisplay(), 0);
    std::raise(SIGSTOP);
}

// Keeps the resident size in the start and end windows, at most every 10 ms.
void SampleRss(double sinceWarm) {
    if (counter.rssWindow <= 0 || counter.secondLimit <= 0 || sinceWarm < counter.nextRssSample) return;
    counter.nextRssSample = sinceWarm + 0.01;
    const bool inStart = sinceWarm <= counter.rssWindow;
    const bool inEnd = sinceWarm >= counter.secondLimit - counter.rssWindow;
    if (!inStart && !inEnd) return;
    const long kib = ResidentKib();
    if (inStart) counter.startRss.Add(kib);
    if (inEnd) counter.endRss.Add(kib);
}

// Looked up by name, as in PauseIfAsked; called with the program's context current.
void ReadRenderer() {
    using GetString = const unsigned char* (*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(dlsym(RTLD_DEFAULT, "glGetString"));
    const unsigned char* name = getString ? getString(GL_RENDERER) : nullptr;
    if (name)
        std::snprintf(counter.renderer, sizeof counter.renderer, "%s", reinterpret_cast<const char*>(name));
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
    if (counter.rssWindow > 0) {
        std::fprintf(out, "rss_window_seconds=%.3f\n", counter.rssWindow);
        std::fprintf(out, "rss_start_low_kib=%ld\nrss_start_high_kib=%ld\nrss_start_samples=%d\n",
                     counter.startRss.lowKib, counter.startRss.highKib, counter.startRss.samples);
        std::fprintf(out, "rss_end_low_kib=%ld\nrss_end_high_kib=%ld\nrss_end_samples=%d\n",
                     counter.endRss.lowKib, counter.endRss.highKib, counter.endRss.samples);
    }
    std::fprintf(out, "renderer=%s\n", counter.renderer);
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

}  // extern "C"

namespace {

// What follows each swap: the count, the pause, the samples and the limits.
void AfterSwap() {
    ++counter.frames;
    PauseIfAsked(counter.frames);
    if (counter.frames == counter.warmup) {
        ReadRenderer();
        counter.warm = Now();
    }
    if (counter.frames <= counter.warmup) return;
    const bool enoughFrames = counter.frameLimit > 0 && counter.frames >= counter.frameLimit;
    bool enoughTime = false;
    if (counter.secondLimit > 0) {
        const double sinceWarm = Seconds(CLOCK_MONOTONIC) - counter.warm.wall;
        SampleRss(sinceWarm);
        enoughTime = sinceWarm >= counter.secondLimit;
    }
    if (enoughFrames || enoughTime) {
        Report(Now());
        std::exit(0);
    }
}

}  // namespace

extern "C" {

void glutSwapBuffers() {
    static const auto real = Next<void (*)()>("glutSwapBuffers");
    GrabIfAsked(counter.frames + 1);
    real();
    AfterSwap();
}

// EGL's types as the ABI has them, without EGL's headers.
unsigned int eglSwapBuffers(void* display, void* surface) {
    static const auto real = Next<unsigned int (*)(void*, void*)>("eglSwapBuffers");
    GrabIfAsked(counter.frames + 1);
    const unsigned int swapped = real(display, surface);
    AfterSwap();
    return swapped;
}

}  // extern "C"
