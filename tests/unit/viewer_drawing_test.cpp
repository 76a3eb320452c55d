// What a compile of the scene list records, read back from the recording
// fake: the list's name, its one batch of quads, and when the pieces move.
#include <cstring>
#include <functional>

#include "program.h"
#include "support.h"

namespace {

using glfake::Log;

class Drawing : public CleanStart {
protected:
    void SetUp() override {
        CleanStart::SetUp();
        modelRotation = true;
        BuildScene();
        SelectRevolving();
    }
};

// The calls of a log from index at on, for comparing two compiles.
std::vector<glfake::Call> CallsFrom(std::size_t at) {
    return {Log().begin() + static_cast<std::ptrdiff_t>(at), Log().end()};
}

bool SameCalls(const std::vector<glfake::Call>& a, const std::vector<glfake::Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::strcmp(a[i].name, b[i].name) != 0 || a[i].ints != b[i].ints || a[i].floats != b[i].floats)
            return false;
    return true;
}

TEST_F(Drawing, FirstCompileNamesTheListAndRecordsTheAssembledFigure) {
    CompileSceneList();
    const auto& log = Log();
    ASSERT_EQ(log.size(), 1u + 444u);  // glGenLists, glNewList, glBegin, 88 faces of 5, glEnd, glEndList
    ExpectCalls(log, 0, {Expect("glGenLists", {1})});
    EXPECT_EQ(ExpectCompileRecorded(log, 1, glfake::kDefaultListName, AssembledFigure()), log.size());
    EXPECT_EQ(CountCalls(log, "glColor3f"), 88);
    EXPECT_EQ(CountCalls(log, "glVertex3f"), 352);
    EXPECT_EQ(sceneList, glfake::kDefaultListName);
}

TEST_F(Drawing, LaterCompilesRecordIntoTheSameNameTheVerticesFromBeforeTheirStep) {
    glfake::SetListNameToGive(42);
    CompileSceneList();
    for (int compile = 1; compile <= 3; ++compile) {
        SCOPED_TRACE(testing::Message() << "compile " << compile);
        const Figure before = CopyPieces();
        glfake::ClearLog();
        CompileSceneList();
        EXPECT_EQ(ExpectCompileRecorded(Log(), 0, 42, before), Log().size());
        EXPECT_EQ(sceneList, 42u);
        // The step ran after the recording: the pieces have moved on since.
        EXPECT_FALSE(IdenticalFigure(CopyPieces(), before));
    }
}

TEST_F(Drawing, WithModelRotationOffTwoCompilesRecordTheSame) {
    CompileSceneList();
    modelRotation = false;
    const Figure before = CopyPieces();
    glfake::ClearLog();
    CompileSceneList();
    const std::vector<glfake::Call> first = CallsFrom(0);
    CompileSceneList();
    EXPECT_TRUE(SameCalls(CallsFrom(first.size()), first));
    EXPECT_EQ(ExpectCompileRecorded(first, 0, glfake::kDefaultListName, before), first.size());
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), before));
}

// The group decides how a piece is drawn, and slot 6 and a wedge's last two
// vertices are never drawn: none of these changes reaches the list.
TEST_F(Drawing, FieldsThatAreNotDrawnLeaveTheRecordingAlone) {
    modelRotation = false;
    CompileSceneList();
    const std::vector<glfake::Call> reference = CallsFrom(1);
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"wedge with Type 1", [] { pieces[0][2].Type = 1; }},
        {"corner block with Type 0", [] { pieces[1][3].Type = 0; }},
        {"corner block with Type 2", [] { pieces[1][6].Type = 2; }},
        {"slot 6 of every piece",
         [] {
             for (auto& group : pieces)
                 for (Piece& piece : group) piece.colour[6] = {0.5f, 0.25f, 0.125f};
         }},
        {"wedge vertices 6 and 7",
         [] {
             for (Piece& wedge : pieces[0]) wedge.vertex[6] = wedge.vertex[7] = {9, 9, 9};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Figure saved = CopyPieces();
        c.change();
        glfake::ClearLog();
        CompileSceneList();
        EXPECT_TRUE(SameCalls(Log(), reference));
        SetPieces(saved);
    }
}

TEST_F(Drawing, WithoutAListNameNothingIsRecordedButThePiecesStillMove) {
    // The pieces after one ordinary compile, for comparison.
    const Figure start = CopyPieces();
    CompileSceneList();
    const Figure afterOneStep = CopyPieces();
    RestoreStartState();
    SetPieces(start);

    glfake::SetListNameToGive(0);
    CompileSceneList();
    ExpectCalls(Log(), 0, {Expect("glGenLists", {1})});
    EXPECT_EQ(Log().size(), 1u);
    EXPECT_EQ(sceneList, 0u);
    EXPECT_TRUE(IdenticalFigure(CopyPieces(), afterOneStep));

    // The next compile asks again and records once it has a name.
    glfake::SetListNameToGive(9);
    const Figure before = CopyPieces();
    glfake::ClearLog();
    CompileSceneList();
    ExpectCalls(Log(), 0, {Expect("glGenLists", {1})});
    EXPECT_EQ(ExpectCompileRecorded(Log(), 1, 9, before), Log().size());
    EXPECT_EQ(sceneList, 9u);
    glfake::ClearLog();
    CompileSceneList();
    EXPECT_EQ(CountCalls(Log(), "glGenLists"), 0);
    EXPECT_EQ(CountCalls(Log(), "glNewList"), 1);
}

}  // namespace
