// The viewer's forms of the operations the two programs do differently:
// a fixed turn per compile, switched by modelRotation, and no trace output.
#include <cmath>

#include "piece.h"
#include "program.h"
#include "turn.h"

namespace {

struct AxisTurn {
    float s, c;
};

AxisTurn TurnOf(float degrees) {
    const float radians = degrees * kDegreesToRadians;
    return {std::sin(radians), std::cos(radians)};
}

// The fixed turn: 3 degrees about x, -0.75 about y, 0 about z. Sine and cosine
// depend only on these angles, so they are taken once; the bits are those of
// taking them on every call. Those of 0 degrees are exact.
const AxisTurn kTurnX = TurnOf(3.0f);
const AxisTurn kTurnY = TurnOf(-0.75f);
constexpr AxisTurn kTurnZ = {0.0f, 1.0f};

}  // namespace

void Piece::MarkRevolving() {
    if (ChosenToRevolve()) revolving = true;
}

void Piece::Revolve(int) {
    if (!revolving) return;
    ApplyToVertices<&Piece::RevolveVertices>();
}

void Piece::RevolveVertices(Vertex& v) {
    TurnAboutX(v, kTurnX.s, kTurnX.c);
    TurnAboutY(v, kTurnY.s, kTurnY.c);
    TurnAboutZ(v, kTurnZ.s, kTurnZ.c);
}

void ModelCube() { DrawPieces(); }

void CompileSceneList() { RecordSceneList(modelRotation); }
