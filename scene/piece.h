// The piece model: one record per solid of the figure, the sixteen-piece array
// and the routines that assemble, draw and revolve the figure.
#pragma once

#include <cstdint>

struct Vertex {
    float x, y, z;
};

struct Colour {
    float red, green, blue;
};

enum PieceType : std::int32_t { Wedge = 0, Corner = 1 };

struct Piece {
    std::int32_t No;    // index within its group, fixed at construction
    std::int32_t Type;  // Wedge or Corner, set by the presets
    float shape[4];
    Vertex vertex[8];
    Colour colour[7];
    bool revolving;
    float angle[3];  // revolving accumulators about x, y and z, in degrees

    explicit Piece(std::int32_t index);

    // Shape presets (presets.cpp).
    void SetWedge();
    void SetCorner();
    std::int32_t VertexCount() const;

    // Placement and colour operations (placement.cpp).
    void Raise();
    void RaiseVertices(Vertex& v);
    void TurnRight();
    void TurnRightVertices(Vertex& v);
    void MirrorX();
    void MirrorXVertices(Vertex& v);
    void TurnLeft();
    void TurnLeftVertices(Vertex& v);
    void MirrorZ();
    void MirrorZVertices(Vertex& v);
    void TurnRightColours();
    void MirrorXColours();
    void TurnLeftColours();
    void MirrorZColours();
    void SwapTriples(Colour& a, Colour& b);

    // Drawing (drawing.cpp); must run inside glBegin(GL_QUADS) ... glEnd.
    void DrawWedge() const;
    void DrawCorner() const;

    // Revolving. ChosenToRevolve lives in revolving.cpp; MarkRevolving, Revolve
    // and RevolveVertices are defined by each program's scene_variant.cpp.
    bool ChosenToRevolve() const;
    void MarkRevolving();
    void Revolve(int step);
    void RevolveVertices(Vertex& v);

    // Applies a per-vertex step to vertex 0 to VertexCount() - 1 in order. The
    // step is a template argument so that it is called directly and can be inlined.
    template <void (Piece::*Step)(Vertex&)>
    void ApplyToVertices() {
        const std::int32_t count = VertexCount();
        for (std::int32_t i = 0; i < count; ++i) (this->*Step)(vertex[i]);
    }

private:
    void SetPreset(std::int32_t type);
};

constexpr int kGroups = 2;
constexpr int kPiecesPerGroup = 8;

// Group 0 holds the wedges, group 1 the corner blocks.
extern Piece pieces[kGroups][kPiecesPerGroup];

// The display list that holds the figure as compiled last; 0 until a name is had.
extern unsigned int sceneList;

void BuildScene();
void SelectRevolving();
void RevolveAll();

// Emits all sixteen pieces: wedge 0, corner 0, wedge 1, ... corner 7.
void DrawPieces();

// Records the figure into sceneList, running RevolveAll inside the recording
// when revolve is set. Each program's CompileSceneList decides the flag.
void RecordSceneList(bool revolve);

// Defined by each program's scene_variant.cpp.
void ModelCube();
void CompileSceneList();
