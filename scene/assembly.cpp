// Assembly of the sixteen-piece figure from the presets.
#include "piece.h"

namespace {

// The same 22 calls for both groups: the upper half's pieces 0 to 3 are placed
// in the four directions, pieces 4 to 7 likewise and then mirrored into the
// lower half.
void PlaceGroup(Piece (&group)[kPiecesPerGroup]) {
    group[0].Raise();
    group[1].TurnRight();
    group[2].MirrorX();
    group[3].TurnLeft();
    group[1].TurnRightColours();
    group[2].MirrorXColours();
    group[3].TurnLeftColours();
    group[4].Raise();
    group[5].TurnRight();
    group[6].MirrorX();
    group[7].TurnLeft();
    group[5].TurnRightColours();
    group[6].MirrorXColours();
    group[7].TurnLeftColours();
    for (int i = 4; i < 8; ++i) group[i].MirrorZ();
    for (int i = 4; i < 8; ++i) group[i].MirrorZColours();
}

}  // namespace

void BuildScene() {
    for (int i = 0; i < kPiecesPerGroup; ++i) {
        pieces[0][i].SetWedge();
        pieces[1][i].SetCorner();
    }
    PlaceGroup(pieces[0]);
    PlaceGroup(pieces[1]);
}
