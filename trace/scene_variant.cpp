// The tracing build's forms of the operations the two programs do differently:
// each prints a trace line, the revolving step runs in every compile, and a
// vertex turns about x by an angle that grows on every call.
#include <cmath>
#include <cstdio>

#include "piece.h"
#include "revolving_angle.h"
#include "trace_output.h"
#include "turn.h"

void Piece::MarkRevolving() {
    std::printf("No.%d Type.%d \n", No, Type);
    if (ChosenToRevolve()) revolving = true;
}

void Piece::Revolve(int step) {
    if (!revolving) return;
    std::printf("Revolve: Angle:%d No.%d Type.%d \n", step, No, Type);
    ApplyToVertices<&Piece::RevolveVertices>();
}

void Piece::RevolveVertices(Vertex& v) {
    std::printf("RevolveVertices\n");
    angle[0] = angle[0] + kAngleIncrement;
    const float radians = angle[0] * kDegreesToRadians;
    TurnAboutX(v, std::sin(radians), std::cos(radians));
}

void ModelCube() {
    std::printf("ModelCube\n");
    DrawPieces();
}

// The compile's lines are complete on standard output before the frame's
// buffer swap, which follows this call.
void CompileSceneList() {
    RecordSceneList(true);
    FlushTraceOutput();
}
