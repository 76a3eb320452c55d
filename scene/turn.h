// Turns of one vertex about a coordinate axis through the origin, given the
// single-precision sine and cosine. Both new coordinates come from the old ones.
#pragma once

#include "piece.h"

inline void TurnAboutX(Vertex& v, float s, float c) {
    const float y = v.y, z = v.z;
    v.y = y * c + z * s;
    v.z = z * c - y * s;
}

inline void TurnAboutY(Vertex& v, float s, float c) {
    const float x = v.x, z = v.z;
    v.x = x * c - z * s;
    v.z = x * s + z * c;
}

inline void TurnAboutZ(Vertex& v, float s, float c) {
    const float x = v.x, y = v.y;
    v.x = x * c + y * s;
    v.y = y * c - x * s;
}

// Degrees to radians, pi / 180 in single precision.
constexpr float kDegreesToRadians = 0.017453292f;
