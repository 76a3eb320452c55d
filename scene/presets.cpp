// Construction of the piece array and the two shape presets.
#include "piece.h"

namespace {

// Shape parameters shared by both presets: inner edge, outer extent,
// half-width of the wedge's outer face (sin 15 degrees) and the inner cap's z.
constexpr float kShape[4] = {0.0f, 1.0f, 0.258819043636322f, 0.3f};

constexpr Colour kPresetColours[7] = {
    {0.8f, 0.8f, 0.8f},  // light grey: outer cap
    {0.0f, 1.0f, 0.0f},  // green: inner cap
    {1.0f, 0.0f, 0.0f},  // red: corner block's outer face on y = 1
    {1.0f, 0.5f, 0.5f},  // pink: outer face on x = 1
    {1.0f, 1.0f, 0.0f},  // yellow: first face through the z axis
    {0.0f, 0.0f, 0.8f},  // dark blue: second face through the z axis
    {0.3f, 0.3f, 0.3f},  // dark grey: never drawn
};

}  // namespace

// Constructed in this order during static initialisation; every other field
// keeps the zero of static storage.
Piece pieces[kGroups][kPiecesPerGroup] = {
    {Piece(0), Piece(1), Piece(2), Piece(3), Piece(4), Piece(5), Piece(6), Piece(7)},
    {Piece(0), Piece(1), Piece(2), Piece(3), Piece(4), Piece(5), Piece(6), Piece(7)},
};

Piece::Piece(std::int32_t index) : No(index) {}

std::int32_t Piece::VertexCount() const {
    std::int32_t count = 0;
    if (Type == Wedge) count = 6;
    if (Type == Corner) count = 8;
    return count;
}

void Piece::SetWedge() {
    SetPreset(Wedge);
    const float s1 = shape[1], s2 = shape[2], s3 = shape[3];
    vertex[4] = {s1, -s2, s1};
    vertex[5] = {s1, -s2, s3};
}

void Piece::SetCorner() {
    SetPreset(Corner);
    const float s1 = shape[1], s2 = shape[2], s3 = shape[3];
    vertex[4] = {s1, s1, s1};
    vertex[5] = {s1, s1, s3};
    vertex[6] = {s2, s1, s1};
    vertex[7] = {s2, s1, s3};
}

// The steps both presets share; vertices 0 to 3 are alike in both solids.
void Piece::SetPreset(std::int32_t type) {
    for (int i = 0; i < 4; ++i) shape[i] = kShape[i];
    Type = type;
    angle[0] = angle[1] = angle[2] = 0.0f;
    const float s0 = shape[0], s1 = shape[1], s2 = shape[2], s3 = shape[3];
    vertex[0] = {s0, s0, s1};
    vertex[1] = {s0, s0, s3};
    vertex[2] = {s1, s2, s1};
    vertex[3] = {s1, s2, s3};
    for (int i = 0; i < 7; ++i) colour[i] = kPresetColours[i];
}
