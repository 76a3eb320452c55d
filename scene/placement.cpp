// Placement operations: move a preset piece into its place in the figure and
// re-order its face colours to match.
#include "piece.h"

namespace {

constexpr double kCornerLift = 0.1;      // corner blocks stand 0.1 beyond the wedges
constexpr double kMirrorFactor = -1.0;

void LiftIfCorner(std::int32_t type, Vertex& v) {
    if (type == Corner) v.z = static_cast<float>(v.z + kCornerLift);
}

}  // namespace

void Piece::Raise() { ApplyToVertices<&Piece::RaiseVertices>(); }

void Piece::RaiseVertices(Vertex& v) { LiftIfCorner(Type, v); }

void Piece::TurnRight() { ApplyToVertices<&Piece::TurnRightVertices>(); }

// A quarter turn clockwise seen from +z.
void Piece::TurnRightVertices(Vertex& v) {
    const float y = v.y, x = v.x;
    v.x = y;
    v.y = -x;
    LiftIfCorner(Type, v);
}

void Piece::MirrorX() { ApplyToVertices<&Piece::MirrorXVertices>(); }

void Piece::MirrorXVertices(Vertex& v) {
    v.x = -v.x;
    LiftIfCorner(Type, v);
}

void Piece::TurnLeft() { ApplyToVertices<&Piece::TurnLeftVertices>(); }

// A quarter turn anticlockwise for a wedge; for a corner block the reflection
// across y = -x, which covers the same quadrant since its outline is symmetric
// about y = x.
void Piece::TurnLeftVertices(Vertex& v) {
    const float y = v.y, x = v.x;
    v.x = -y;
    v.y = (Type == Corner) ? -x : x;
    LiftIfCorner(Type, v);
}

void Piece::MirrorZ() { ApplyToVertices<&Piece::MirrorZVertices>(); }

void Piece::MirrorZVertices(Vertex& v) { v.z = static_cast<float>(v.z * kMirrorFactor); }

void Piece::TurnRightColours() {
    SwapTriples(colour[3], colour[4]);
    SwapTriples(colour[4], colour[5]);
}

void Piece::MirrorXColours() {
    SwapTriples(colour[2], colour[3]);
    SwapTriples(colour[4], colour[5]);
}

void Piece::TurnLeftColours() {
    SwapTriples(colour[2], colour[3]);
    SwapTriples(colour[3], colour[4]);
}

void Piece::MirrorZColours() { SwapTriples(colour[0], colour[1]); }

void Piece::SwapTriples(Colour& a, Colour& b) {
    const Colour held = b;
    b = a;
    a = held;
}
