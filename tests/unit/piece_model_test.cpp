// The piece record, its presets, the placement and colour operations and the
// assembled figure, against their tables bit for bit.
#include <climits>
#include <utility>

#include "support.h"

namespace {

using glfake::Bits;

// Tests a piece on three levels: the presets, the placement and colour operations on a copy of one
// piece, and the figure BuildScene assembles in the global pieces. Expected values come from
// hand-written tables, small mapping functions or an earlier state of the piece. SameVertex takes
// either sign of zero for an expected zero, while IdenticalPiece demands equal bits throughout.
// Tests outside the Assembly fixture work on copies and leave pieces as it was; the Assembly tests
// write to it.
const float s = kSinFifteen;

const Colour kPresetColours[7] = {
    {0.8f, 0.8f, 0.8f}, {0, 1, 0}, {1, 0, 0}, {1, 0.5f, 0.5f}, {1, 1, 0}, {0, 0, 0.8f}, {0.3f, 0.3f, 0.3f},
};

// A piece whose every field holds a value no preset or operation writes.
Piece Scrambled(std::int32_t no) {
    Piece piece = pieces[0][0];
    piece.No = no;
    // Neither preset's Type, so a preset that left the field alone would show.
    piece.Type = 5;
    for (int i = 0; i < 4; ++i) piece.shape[i] = 9.5f + static_cast<float>(i);
    for (int i = 0; i < 8; ++i) {
        const auto f = static_cast<float>(i);
        // Vertex 0 becomes (7.5, -2.25, 3.125) and vertex 7 (14.5, -9.25, 25), outside the
        // presets' range of -1 to 1, so an unwritten coordinate cannot pass for a preset one.
        piece.vertex[i] = {7.5f + f, -2.25f - f, 3.125f * (f + 1)};
    }
    for (int i = 0; i < 7; ++i) {
        const auto f = static_cast<float>(i);
        piece.colour[i] = {0.01f * f, 0.02f * f, 0.03f * f};
    }
    for (int i = 0; i < 3; ++i) piece.angle[i] = 42.0f + static_cast<float>(i);
    piece.revolving = true;
    return piece;
}

TEST(Construction, EveryPieceStartsZeroedWithItsIndex) {
    for (int group = 0; group < kGroups; ++group) {
        for (int index = 0; index < kPiecesPerGroup; ++index) {
            SCOPED_TRACE(testing::Message() << "group " << group << " piece " << index);
            // Reads the snapshot rather than the live array, which an earlier test may have
            // reassembled.
            const Piece& piece = At(StartPieces(), group, index);
            EXPECT_EQ(piece.No, index);
            EXPECT_EQ(piece.Type, 0);
            EXPECT_EQ(piece.VertexCount(), 6);
            EXPECT_FALSE(piece.revolving);
            for (const float value : piece.shape) EXPECT_EQ(Bits(value), 0u);
            for (const float value : piece.angle) EXPECT_EQ(Bits(value), 0u);
            for (const Vertex& v : piece.vertex) EXPECT_TRUE(SameVertex(v, {0, 0, 0}));
            for (const Colour& c : piece.colour) EXPECT_TRUE(SameColour(c, {0, 0, 0}));
        }
    }
}

struct PresetCase {
    const char* name;
    void (Piece::*apply)();
    std::int32_t type;
    int vertices;
    Vertex table[8];
};

const PresetCase kPresets[] = {
    {"SetWedge",
     &Piece::SetWedge,
     0,
     6,
     {{0, 0, 1}, {0, 0, 0.3f}, {1, s, 1}, {1, s, 0.3f}, {1, -s, 1}, {1, -s, 0.3f}}},
    {"SetCorner",
     &Piece::SetCorner,
     1,
     8,
     {{0, 0, 1}, {0, 0, 0.3f}, {1, s, 1}, {1, s, 0.3f}, {1, 1, 1}, {1, 1, 0.3f}, {s, 1, 1}, {s, 1, 0.3f}}},
};

TEST(Presets, ResetAnyPieceToTheirTables) {
    for (const PresetCase& preset : kPresets) {
        SCOPED_TRACE(preset.name);
        const Piece before = Scrambled(3);
        Piece piece = before;
        (piece.*preset.apply)();
        EXPECT_EQ(Bits(piece.shape[0]), 0u);
        EXPECT_EQ(Bits(piece.shape[1]), Bits(1.0f));
        EXPECT_EQ(Bits(piece.shape[2]), 0x3E8483EEu);  // sin 15 degrees in single precision
        // Widening a float to double is exact, so this holds for 0.3f alone; the double 0.3 is a
        // different number.
        EXPECT_EQ(static_cast<double>(piece.shape[3]), 0.30000001192092896);
        EXPECT_EQ(piece.Type, preset.type);
        EXPECT_EQ(piece.VertexCount(), preset.vertices);
        for (const float value : piece.angle) EXPECT_EQ(Bits(value), 0u);
        for (int i = 0; i < preset.vertices; ++i)
            EXPECT_TRUE(SameVertex(piece.vertex[i], preset.table[i])) << "vertex " << i;
        // For the wedge this covers vertices 6 and 7, which must keep their old bits; for the
        // corner the loop is empty.
        for (int i = preset.vertices; i < 8; ++i) {
            EXPECT_EQ(Bits(piece.vertex[i].x), Bits(before.vertex[i].x)) << "vertex " << i;
            EXPECT_EQ(Bits(piece.vertex[i].y), Bits(before.vertex[i].y)) << "vertex " << i;
            EXPECT_EQ(Bits(piece.vertex[i].z), Bits(before.vertex[i].z)) << "vertex " << i;
        }
        for (int slot = 0; slot < 7; ++slot)
            EXPECT_TRUE(SameColour(piece.colour[slot], kPresetColours[slot])) << "slot " << slot;
        // Compares the 21 pairs of slots. If two slots were equal, a permutation that mixed them
        // up would go unnoticed in the colour tests.
        for (int a = 0; a < 7; ++a)
            for (int b = a + 1; b < 7; ++b)
                EXPECT_FALSE(SameColour(piece.colour[a], piece.colour[b])) << "slots " << a << " and " << b;
        EXPECT_EQ(piece.No, 3);
        EXPECT_TRUE(piece.revolving);
    }
}

TEST(Presets, WedgeOverACornerKeepsTheCornersLastTwoVertices) {
    Piece piece = pieces[0][0];
    piece.SetCorner();
    piece.SetWedge();
    EXPECT_EQ(piece.VertexCount(), 6);
    EXPECT_TRUE(SameVertex(piece.vertex[6], {s, 1, 1}));
    EXPECT_TRUE(SameVertex(piece.vertex[7], {s, 1, 0.3f}));
}

TEST(Presets, VertexCountFollowsType) {
    const struct {
        std::int32_t type;
        // The Types here other than 0 and 1 give 0, so a loop bounded by VertexCount touches no
        // vertex of such a piece.
        std::int32_t count;
    } cases[] = {{0, 6}, {1, 8}, {2, 0}, {-1, 0}, {7, 0}, {INT_MAX, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        Piece piece = pieces[0][0];
        piece.Type = c.type;
        EXPECT_EQ(piece.VertexCount(), c.count) << "Type " << c.type;
    }
}

// The corner lift formed in double precision and rounded once.
float Lift(float z) { return static_cast<float>(static_cast<double>(z) + 0.1); }

// A z for which a sum formed in single precision would round differently.
const float kLiftProbe = -0x1.fffffep-3f;

// The plan mappings of the placement operations; z goes along unchanged
// except in the z mirror.
Vertex Unchanged(Vertex v) { return v; }
Vertex TurnedRight(Vertex v) { return {v.y, -v.x, v.z}; }
Vertex MirroredX(Vertex v) { return {-v.x, v.y, v.z}; }
Vertex TurnedLeft(Vertex v) { return {-v.y, v.x, v.z}; }
// A reflection, not a turn: (1, s) goes to (-s, -1) and a second application undoes it, whereas
// TurnedLeft sends (1, s) to (-s, 1) and needs four.
Vertex ReflectedAcrossYEqualsMinusX(Vertex v) { return {-v.y, -v.x, v.z}; }
Vertex MirroredZ(Vertex v) { return {v.x, v.y, -v.z}; }

// One placement operation with the rules it must follow. Wedge and corner have separate mappings
// because TurnLeft turns a wedge but reflects a corner; the other four operations treat both alike
// in plan.
struct PlacementCase {
    const char* name;
    void (Piece::*apply)();
    Vertex (*wedge)(Vertex);
    Vertex (*corner)(Vertex);
    bool liftsCorners;
};

const PlacementCase kPlacements[] = {
    {"Raise", &Piece::Raise, Unchanged, Unchanged, true},
    {"TurnRight", &Piece::TurnRight, TurnedRight, TurnedRight, true},
    {"MirrorX", &Piece::MirrorX, MirroredX, MirroredX, true},
    {"TurnLeft", &Piece::TurnLeft, TurnedLeft, ReflectedAcrossYEqualsMinusX, true},
    {"MirrorZ", &Piece::MirrorZ, MirroredZ, MirroredZ, false},
};

// What a placement makes of one vertex of a piece of the given Type.
Vertex Placed(const PlacementCase& placement, std::int32_t type, Vertex v) {
    // In the test below this means Type 0: Types 2 and -1 have no vertices in use, so none of
    // theirs is passed in.
    if (type != 1) return placement.wedge(v);
    Vertex placed = placement.corner(v);
    if (placement.liftsCorners) placed.z = Lift(placed.z);
    return placed;
}

// A corner preset with eight distinct, nonzero vertices.
Piece WithDistinctVertices(std::int32_t type) {
    Piece piece = pieces[0][0];
    piece.SetCorner();
    // Set after SetCorner, which would overwrite it with 1. Shape, angles and the seven distinct
    // colours stay those of the corner whatever the Type.
    piece.Type = type;
    for (int i = 0; i < 8; ++i) {
        const auto f = static_cast<float>(i);
        // Vertex 0 is (0.125, -0.375, 0.6). With no zero among the coordinates, the sign of a
        // negated zero stays out of the bitwise comparison.
        piece.vertex[i] = {0.125f + f, -0.375f * (f + 1), 0.6f + 0.1f * f};
    }
    // Vertex 3 is in use in a wedge and in a corner, so the corner's lift is tried on the value
    // that exposes a sum formed in single precision.
    piece.vertex[3].z = kLiftProbe;
    return piece;
}

TEST(Placement, EachVertexInUseFollowsItsRuleAndNothingElseChanges) {
    // Guards the test itself: if both ways of summing gave the same bits, the probe would prove
    // nothing about the precision of the lift.
    ASSERT_NE(Bits(kLiftProbe + 0.1f), Bits(Lift(kLiftProbe)));
    for (const PlacementCase& placement : kPlacements) {
        for (const std::int32_t type : {0, 1, 2, -1}) {
            SCOPED_TRACE(testing::Message() << placement.name << " on Type " << type);
            const Piece before = WithDistinctVertices(type);
            Piece expected = before;
            // Vertices past the count stay as before, so writing to an unused one fails; for Types
            // 2 and -1 the operation must change nothing at all.
            for (int i = 0; i < before.VertexCount(); ++i)
                expected.vertex[i] = Placed(placement, type, before.vertex[i]);
            Piece piece = before;
            (piece.*placement.apply)();
            EXPECT_TRUE(IdenticalPiece(piece, expected));
        }
    }
}

TEST(Placement, MovesThePresetPlanCorners) {
    const struct {
        const char* name;
        void (Piece::*preset)();
        void (Piece::*apply)();
        // Pairs besides the first, which lies on the axis and keeps its plan: two for a wedge,
        // three for a corner. The wedge's third plan entry is not read.
        int moved;
        struct {
            float x, y;
        } plan[3];  // new (x, y) of vertices 2 and 3, 4 and 5, 6 and 7
        // Even vertices carry outerZ, odd ones innerZ. A lifted corner goes from 1 to 1.1 and from
        // 0.3 to 0.4; the wedge keeps 1 and 0.3.
        float outerZ, innerZ;
    } cases[] = {
        {"wedge TurnLeft", &Piece::SetWedge, &Piece::TurnLeft, 2, {{-s, 1}, {s, 1}}, 1, 0.3f},
        {"corner TurnLeft",
         &Piece::SetCorner,
         &Piece::TurnLeft,
         3,
         {{-s, -1}, {-1, -1}, {-1, -s}},
         1.1f,
         0.4f},
        {"corner TurnRight",
         &Piece::SetCorner,
         &Piece::TurnRight,
         3,
         {{s, -1}, {1, -1}, {1, -s}},
         1.1f,
         0.4f},
        {"corner MirrorX", &Piece::SetCorner, &Piece::MirrorX, 3, {{-1, s}, {-1, 1}, {-s, 1}}, 1.1f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Piece piece = pieces[0][0];
        (piece.*c.preset)();
        (piece.*c.apply)();
        EXPECT_TRUE(SameVertex(piece.vertex[0], {0, 0, c.outerZ}));
        EXPECT_TRUE(SameVertex(piece.vertex[1], {0, 0, c.innerZ}));
        for (int k = 0; k < c.moved; ++k) {
            EXPECT_TRUE(SameVertex(piece.vertex[2 + 2 * k], {c.plan[k].x, c.plan[k].y, c.outerZ}))
                << "pair " << k;
            EXPECT_TRUE(SameVertex(piece.vertex[3 + 2 * k], {c.plan[k].x, c.plan[k].y, c.innerZ}))
                << "pair " << k;
        }
    }
}

TEST(Placement, RepeatingRestoresThePlan) {
    const struct {
        const char* name;
        void (Piece::*preset)();
        void (Piece::*apply)();
        int times;
        // The plan closes but the lifts add up: a corner turned right four times is back in plan
        // with 1 raised to about 1.4. TurnLeft needs two steps on a corner, being a reflection
        // there, and four on a wedge.
        int lifts;
    } cases[] = {
        {"wedge TurnRight", &Piece::SetWedge, &Piece::TurnRight, 4, 0},
        {"corner TurnRight", &Piece::SetCorner, &Piece::TurnRight, 4, 4},
        {"wedge TurnLeft", &Piece::SetWedge, &Piece::TurnLeft, 4, 0},
        {"corner TurnLeft", &Piece::SetCorner, &Piece::TurnLeft, 2, 2},
        {"wedge MirrorX", &Piece::SetWedge, &Piece::MirrorX, 2, 0},
        {"corner MirrorX", &Piece::SetCorner, &Piece::MirrorX, 2, 2},
        {"wedge MirrorZ", &Piece::SetWedge, &Piece::MirrorZ, 2, 0},
        {"corner MirrorZ", &Piece::SetCorner, &Piece::MirrorZ, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Piece before = pieces[0][0];
        (before.*c.preset)();
        Piece piece = before;
        for (int i = 0; i < c.times; ++i) (piece.*c.apply)();
        for (int i = 0; i < before.VertexCount(); ++i) {
            Vertex expected = before.vertex[i];
            // Repeated step by step because each lift rounds to single precision; adding the total
            // at once could end in other bits.
            for (int k = 0; k < c.lifts; ++k) expected.z = Lift(expected.z);
            EXPECT_TRUE(SameVertex(piece.vertex[i], expected)) << "vertex " << i;
        }
    }
}

TEST(ColourOperations, PermuteTheSlotsOfAnyType) {
    const struct {
        const char* name;
        void (Piece::*apply)();
        // For TurnRightColours slot 3 takes old 4, 4 takes old 5 and 5 takes old 3: a cycle of
        // three, hence restored after three uses. The mirrors swap pairs and need two.
        int from[7];  // new slot i takes old slot from[i]
        int restoredAfter;
    } cases[] = {
        {"TurnRightColours", &Piece::TurnRightColours, {0, 1, 2, 4, 5, 3, 6}, 3},
        {"MirrorXColours", &Piece::MirrorXColours, {0, 1, 3, 2, 5, 4, 6}, 2},
        {"TurnLeftColours", &Piece::TurnLeftColours, {0, 1, 3, 4, 2, 5, 6}, 3},
        {"MirrorZColours", &Piece::MirrorZColours, {1, 0, 2, 3, 4, 5, 6}, 2},
    };
    for (const auto& c : cases) {
        // Types without vertices are included because the colours move whatever the Type, unlike
        // the vertices.
        for (const std::int32_t type : {0, 1, 2, -1}) {
            SCOPED_TRACE(testing::Message() << c.name << " on Type " << type);
            const Piece before = WithDistinctVertices(type);
            Piece expected = before;
            for (int slot = 0; slot < 7; ++slot) expected.colour[slot] = before.colour[c.from[slot]];
            Piece piece = before;
            (piece.*c.apply)();
            EXPECT_TRUE(IdenticalPiece(piece, expected));
            for (int i = 1; i < c.restoredAfter; ++i) (piece.*c.apply)();
            EXPECT_TRUE(IdenticalPiece(piece, before));
        }
    }
}

TEST(ColourOperations, SwapTriplesExchangesTwoColours) {
    Piece piece = pieces[0][0];
    const Piece before = piece;
    Colour a{0.25f, 0.5f, 0.75f}, b{0.125f, 0.375f, 0.625f};
    piece.SwapTriples(a, b);
    EXPECT_TRUE(SameColour(a, {0.125f, 0.375f, 0.625f}));
    EXPECT_TRUE(SameColour(b, {0.25f, 0.5f, 0.75f}));
    EXPECT_TRUE(IdenticalPiece(piece, before));
}

using Assembly = CleanStart;

TEST_F(Assembly, FigureMatchesTheTables) {
    BuildScene();
    // Built from the start snapshot and written-out tables, without the presets or operations, so
    // it is independent of what BuildScene calls.
    const Figure expected = AssembledFigure();
    for (int group = 0; group < kGroups; ++group) {
        for (int index = 0; index < kPiecesPerGroup; ++index) {
            SCOPED_TRACE(testing::Message() << "group " << group << " piece " << index);
            const Piece& piece = pieces[group][index];
            const Piece& want = At(expected, group, index);
            EXPECT_EQ(piece.No, index);
            EXPECT_EQ(piece.Type, group);
            EXPECT_FALSE(piece.revolving);
            for (const float value : piece.angle) EXPECT_EQ(Bits(value), 0u);
            // A wedge's last two vertices keep the zeros of construction.
            for (int i = 0; i < 8; ++i)
                EXPECT_TRUE(SameVertex(piece.vertex[i], want.vertex[i])) << "vertex " << i;
            for (int slot = 0; slot < 7; ++slot)
                EXPECT_TRUE(SameColour(piece.colour[slot], want.colour[slot])) << "slot " << slot;
        }
    }
}

TEST_F(Assembly, LowerHalfMirrorsTheUpperHalf) {
    BuildScene();
    for (int group = 0; group < kGroups; ++group) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "group " << group << " piece " << k);
            Piece mirrored = pieces[group][k];
            mirrored.No = k + 4;
            const int inUse = mirrored.VertexCount();
            for (int i = 0; i < inUse; ++i) mirrored.vertex[i].z = -mirrored.vertex[i].z;
            // Takes the unused vertices from the lower piece, which leaves them out of the
            // comparison; for a corner the loop is empty.
            for (int i = inUse; i < 8; ++i) mirrored.vertex[i] = pieces[group][k + 4].vertex[i];
            std::swap(mirrored.colour[0], mirrored.colour[1]);
            EXPECT_TRUE(IdenticalPiece(pieces[group][k + 4], mirrored));
        }
    }
}

TEST_F(Assembly, EveryVertexInUseLiesInTheBlock) {
    BuildScene();
    for (const auto& group : pieces)
        for (const Piece& piece : group)
            for (int i = 0; i < piece.VertexCount(); ++i) {
                const Vertex& v = piece.vertex[i];
                // The plan stays within 1 on either side, and a corner's lift takes z to 1.1, the
                // bound itself, so the limits are inclusive.
                EXPECT_TRUE(v.x >= -1 && v.x <= 1 && v.y >= -1 && v.y <= 1 && v.z >= -1.1f && v.z <= 1.1f)
                    << "piece " << piece.No << " vertex " << i;
            }
}

TEST_F(Assembly, RebuildingGivesTheSameFigureAndKeepsMarks) {
    BuildScene();
    const Figure once = CopyPieces();
    pieces[0][1].revolving = true;
    pieces[1][6].revolving = true;
    // Four right turns would restore the plan, so the fifth leaves a visible turn, besides five
    // lifts in z. A rebuild that went on from the present vertices would keep both.
    for (int i = 0; i < 5; ++i) pieces[1][6].TurnRight();
    pieces[0][1].MirrorZColours();
    pieces[0][1].angle[0] = 12.5f;
    BuildScene();
    Figure expected = once;
    // The marks survive the rebuild; the turned vertices, swapped colours and the angle of 12.5
    // must not.
    At(expected, 0, 1).revolving = true;
    At(expected, 1, 6).revolving = true;
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), expected));
}

}  // namespace
