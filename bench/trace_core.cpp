// Microbenchmarks of the tracing build's per-frame work in the scene core, on
// the null GL sink, with the trace written to /dev/null: a compile with its
// 65 trace lines and its revolving step, and the revolving step alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "piece.h"
#include "prepared_scene.h"
#include "trace_output.h"

namespace {

// One compile: 88 faces drawn, 56 vertices turned, 65 lines printed and
// flushed in one write.
void TraceCompile(benchmark::State& state) {
    PrepareScene();
    for ([[maybe_unused]] auto _ : state) {
        CompileSceneList();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TraceCompile);

// The revolving step with its trace lines, flushed as a compile does.
void TraceRevolveAll(benchmark::State& state) {
    PrepareScene();
    for ([[maybe_unused]] auto _ : state) {
        RevolveAll();
        FlushTraceOutput();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 56);
}
BENCHMARK(TraceRevolveAll);

}  // namespace

// The trace goes to standard output, so the report goes to a second handle on
// the original standard output, and stdout itself is reopened on /dev/null.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const int reportFd = dup(STDOUT_FILENO);
    std::ofstream report("/proc/self/fd/" + std::to_string(reportFd));
    if (!report || !std::freopen("/dev/null", "w", stdout)) {
        std::fprintf(stderr, "cannot separate the report from the trace\n");
        return 1;
    }
    BufferTraceOutput();
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_None);
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
