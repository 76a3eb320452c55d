// Preloaded into the programs that the sanitizer build's end-to-end tests
// start. Mesa unloads its driver while the process ends, before LeakSanitizer
// looks for leaks, and the frames of the driver's allocations would then have
// no library name for a suppression to match. With dlclose a no-op every
// library stays mapped until the process is gone.
extern "C" int dlclose(void*) { return 0; }
