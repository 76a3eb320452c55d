// The viewer's revolving: which pieces are marked, the fixed turn of their
// vertices, step after step, and what it leaves alone.
#include <cmath>

#include "program.h"
#include "support.h"

namespace {

// The turn worked out here from its rule: 3 degrees about x, -0.75 about y,
// 0 about z, each with the sine and cosine of the single-precision product
// of the angle and pi/180, both coordinates from the values read.
struct SineCosine {
    float s, c;
};

SineCosine Of(float degrees) {
    const float radians = degrees * 0.017453292f;
    return {std::sin(radians), std::cos(radians)};
}

// A vertex's distance from the origin, worked out in double precision.
double Length(const Vertex& v) {
    const double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

Vertex TurnedOnce(Vertex v) {
    const SineCosine x = Of(3.0f), y = Of(-0.75f), z = Of(0.0f);
    Vertex t = v;
    t.y = v.y * x.c + v.z * x.s;
    t.z = v.z * x.c - v.y * x.s;
    v = t;
    t.x = v.x * y.c - v.z * y.s;
    t.z = v.x * y.s + v.z * y.c;
    v = t;
    t.x = v.x * z.c + v.y * z.s;
    t.y = v.y * z.c - v.x * z.s;
    return t;
}

Vertex TurnedTimes(Vertex v, int times) {
    for (int i = 0; i < times; ++i) v = TurnedOnce(v);
    return v;
}

// The assembled figure, marked, with sentinels in the wedges' unused vertices.
class Revolving : public CleanStart {
protected:
    void SetUp() override {
        CleanStart::SetUp();
        modelRotation = true;
        BuildScene();
        for (Piece& wedge : pieces[0]) {
            wedge.vertex[6] = {0.5f, -0.25f, 2.0f};
            wedge.vertex[7] = {-3.0f, 0.75f, 0.125f};
        }
        SelectRevolving();
        marked = CopyPieces();
    }

    // What k revolving steps leave, worked out vertex by vertex from the
    // marked figure: revolving pieces turned k times, the rest as they were.
    Figure Expected(int k) const {
        Figure figure = marked;
        for (Piece& piece : figure)
            if (IsRevolvingNo(piece.No))
                for (int i = 0; i < piece.VertexCount(); ++i)
                    piece.vertex[i] = TurnedTimes(piece.vertex[i], k);
        return figure;
    }

    Figure marked;
};

TEST_F(Revolving, SelectMarksNoZeroOneFourAndFiveOfEachGroup) {
    SelectRevolving();  // twice: marks are only ever set
    for (int group = 0; group < kGroups; ++group)
        for (int index = 0; index < kPiecesPerGroup; ++index)
            EXPECT_EQ(pieces[group][index].revolving, IsRevolvingNo(index))
                << "group " << group << " piece " << index;
}

TEST_F(Revolving, MarkingNeverClearsAFlag) {
    for (const int no : {2, 3, 6, 7}) {
        Piece piece = pieces[0][no];
        piece.revolving = true;
        piece.MarkRevolving();
        EXPECT_TRUE(piece.revolving) << "No " << no;
    }
}

TEST_F(Revolving, KStepsEqualKSuccessiveTurns) {
    int done = 0;
    for (const int k : {1, 2, 3, 10, 100}) {
        SCOPED_TRACE(testing::Message() << k << " steps");
        for (; done < k; ++done) RevolveAll();
        EXPECT_TRUE(IdenticalFigure(CopyPieces(), Expected(k)));
    }
}

TEST_F(Revolving, RevolveMovesOnlyMarkedPiecesWithVerticesInUse) {
    const struct {
        std::int32_t type;
        bool revolving;
        int moved;  // leading vertices expected to move
    } cases[] = {
        {0, true, 6},  {1, true, 8},  {2, true, 0},  {-1, true, 0},
        {0, false, 0}, {1, false, 0}, {2, false, 0}, {-1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Type " << c.type << (c.revolving ? ", revolving" : ", not revolving"));
        Piece piece = pieces[1][0];
        piece.Type = c.type;
        piece.revolving = c.revolving;
        Piece expected = piece;
        for (int i = 0; i < c.moved; ++i) expected.vertex[i] = TurnedOnce(piece.vertex[i]);
        piece.Revolve(2);
        EXPECT_TRUE(IdenticalPiece(piece, expected));
    }
}

TEST_F(Revolving, OriginStaysAndXAxisMovesByTheTurnAboutYOnly) {
    Piece piece = pieces[0][0];
    piece.vertex[0] = {0, 0, 0};
    piece.vertex[1] = {1, 0, 0};
    piece.vertex[2] = {-0.5f, 0, 0};
    piece.Revolve(2);
    // The turn about x leaves a point of the x axis where it is, and so does
    // the turn by 0 about z; the turn about y takes (x, 0, 0) to (x c, 0, x s).
    const SineCosine y = Of(-0.75f);
    EXPECT_TRUE(SameVertex(piece.vertex[0], {0, 0, 0}));
    EXPECT_TRUE(SameVertex(piece.vertex[1], {y.c, 0, y.s}));
    EXPECT_TRUE(SameVertex(piece.vertex[2], {-0.5f * y.c, 0, -0.5f * y.s}));
}

TEST_F(Revolving, CompilesMoveThePiecesOnlyWhileModelRotationIsOn) {
    CompileSceneList();
    CompileSceneList();
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), Expected(2)));
    modelRotation = false;
    CompileSceneList();
    CompileSceneList();
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), Expected(2)));
    modelRotation = true;  // continues from where the pieces stopped
    CompileSceneList();
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), Expected(3)));
}

// Thousands of frames: rounding accumulates, but the turn keeps every
// revolving vertex at its distance from the origin, so nothing runs away.
TEST_F(Revolving, LongRunKeepsCoordinatesFiniteAndOnTheirSpheres) {
    constexpr int kFrames = 10000;
    CompileSceneList();  // the one made at start-up
    const GLuint name = sceneList;
    for (int frame = 0; frame < kFrames; ++frame) {
        glfake::ClearLog();
        Display();
    }
    EXPECT_EQ(sceneList, name);
    EXPECT_EQ(CountCalls(glfake::Log(), "glGenLists"), 0);
    EXPECT_EQ(CountCalls(glfake::Log(), "glVertex3f"), 352);
    for (int group = 0; group < kGroups; ++group) {
        for (const int no : {0, 1, 4, 5}) {
            const Piece& piece = pieces[group][no];
            for (int i = 0; i < piece.VertexCount(); ++i) {
                SCOPED_TRACE(testing::Message() << "group " << group << " piece " << no << " vertex " << i);
                const Vertex& v = piece.vertex[i];
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
                const Vertex& start = At(marked, group, no).vertex[i];
                const double radius = Length(v);
                const double startRadius = Length(start);
                EXPECT_NEAR(radius, startRadius, 0.01 * startRadius);
            }
        }
    }
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), Expected(kFrames + 1)));
}

}  // namespace
