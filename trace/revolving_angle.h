// The tracing build's revolving angle: each revolving piece's accumulator
// grows by this many degrees on every vertex it turns.
#pragma once

constexpr float kAngleIncrement = 0.083333336f;  // 1/12 degree
