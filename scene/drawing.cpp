// Drawing of the pieces and the recording of the scene list.
#include "gl.h"

#include "piece.h"

unsigned int sceneList = 0;

namespace {

void EmitVertex(const Vertex& v) { glVertex3f(v.x, v.y, v.z); }

// One flat-coloured quad; a triangle repeats its third vertex. Four direct
// calls rather than a loop over the corners: this runs 88 times a frame.
void EmitFace(const Piece& piece, int slot, int a, int b, int c, int d) {
    const Colour& colour = piece.colour[slot];
    glColor3f(colour.red, colour.green, colour.blue);
    EmitVertex(piece.vertex[a]);
    EmitVertex(piece.vertex[b]);
    EmitVertex(piece.vertex[c]);
    EmitVertex(piece.vertex[d]);
}

}  // namespace

void Piece::DrawWedge() const {
    EmitFace(*this, 0, 0, 4, 2, 2);  // outer cap
    EmitFace(*this, 1, 1, 3, 5, 5);  // inner cap
    EmitFace(*this, 3, 3, 5, 4, 2);  // outer face
    EmitFace(*this, 4, 0, 1, 5, 4);  // side face through vertices 4, 5
    EmitFace(*this, 5, 0, 1, 3, 2);  // side face through vertices 2, 3
}

void Piece::DrawCorner() const {
    EmitFace(*this, 0, 0, 2, 4, 6);  // outer cap
    EmitFace(*this, 1, 1, 3, 5, 7);  // inner cap
    EmitFace(*this, 3, 2, 3, 5, 4);  // outer face on x
    EmitFace(*this, 2, 4, 5, 7, 6);  // outer face on y
    EmitFace(*this, 4, 0, 1, 3, 2);  // inner face through vertices 2, 3
    EmitFace(*this, 5, 0, 1, 7, 6);  // inner face through vertices 6, 7
}

void DrawPieces() {
    for (int i = 0; i < kPiecesPerGroup; ++i) {
        pieces[0][i].DrawWedge();
        pieces[1][i].DrawCorner();
    }
}

void RecordSceneList(bool revolve) {
    if (sceneList == 0) sceneList = glGenLists(1);
    // Without a list name there is nowhere to record to; the pieces still move
    // so that the animation is where it should be once a name can be had.
    if (sceneList == 0) {
        if (revolve) RevolveAll();
        return;
    }
    glNewList(sceneList, GL_COMPILE);
    glBegin(GL_QUADS);
    ModelCube();
    if (revolve) RevolveAll();  // visible from the next compile on
    glEnd();
    glEndList();
}
