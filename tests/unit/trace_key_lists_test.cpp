// The tracing build's keys as each list of them gives them, against what its
// Keyboard does with each key byte.
#include "key_lists.h"
#include "program.h"
#include "shell.h"
#include "support.h"

namespace {

const KeyEffects& TraceKeys() {
    static const KeyEffects effects = [] {
        RestoreStartState();
        return ObserveKeys(Keyboard, {{"spin", &view.cameraRotation}, {"bob", &view.bobbing}, {"swing", &view.axisSwing}});
    }();
    return effects;
}

class TraceKeyList : public ::testing::TestWithParam<KeyList> {};

TEST_P(TraceKeyList, NamesEachKeyOfTheTracingBuildForWhatItDoes) {
    ExpectListAgrees(GetParam(), "quorvel-trace", TraceKeys());
}

INSTANTIATE_TEST_SUITE_P(Lists, TraceKeyList, ::testing::ValuesIn(KeyListsOf("quorvel-trace")), ListTestName);

}  // namespace
