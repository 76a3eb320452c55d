// Microbenchmarks of the viewer's per-frame work in the scene core, on the
// null GL sink: a compile with its revolving step, RevolveAll, BuildScene and
// a whole frame.
#include <benchmark/benchmark.h>

#include "piece.h"
#include "prepared_scene.h"
#include "program.h"
#include "shell.h"

namespace {

// Compiles over and over with the revolving switch as given, then turns it
// back on as the program starts.
void CompileRepeatedly(benchmark::State& state, bool revolving) {
    PrepareScene();
    modelRotation = revolving;
    for ([[maybe_unused]] auto _ : state) {
        CompileSceneList();
        benchmark::ClobberMemory();
    }
    modelRotation = true;
}

// One compile: the 88 faces drawn into the list, then the eight revolving
// pieces turned.
void ViewerCompile(benchmark::State& state) {
    CompileRepeatedly(state, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ViewerCompile);

// The compile with revolving switched off: the drawing alone.
void ViewerCompileStill(benchmark::State& state) { CompileRepeatedly(state, false); }
BENCHMARK(ViewerCompileStill);

// The revolving step alone: 56 vertices of eight pieces turned.
void RevolveAllStep(benchmark::State& state) {
    PrepareScene();
    for ([[maybe_unused]] auto _ : state) {
        RevolveAll();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 56);
}
BENCHMARK(RevolveAllStep);

void BuildSceneStep(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        BuildScene();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BuildSceneStep);

// A whole frame: view animation, replay, compile and swap.
void ViewerFrame(benchmark::State& state) {
    PrepareScene();
    modelRotation = true;
    view = {};
    for ([[maybe_unused]] auto _ : state) {
        Display();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ViewerFrame);

}  // namespace

BENCHMARK_MAIN();
