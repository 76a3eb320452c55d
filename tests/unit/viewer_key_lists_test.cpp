// The viewer's keys as each list of them gives them, against what its
// Keyboard does with each key byte.
#include "key_lists.h"
#include "program.h"
#include "shell.h"
#include "support.h"

namespace {

const KeyEffects& ViewerKeys() {
    static const KeyEffects effects = [] {
        RestoreStartState();
        modelRotation = true;
        return ObserveKeys(Keyboard, {{"revolving", &modelRotation},
                                      {"spin", &view.cameraRotation},
                                      {"bob", &view.bobbing},
                                      {"swing", &view.axisSwing}});
    }();
    return effects;
}

class ViewerKeyList : public ::testing::TestWithParam<KeyList> {};

TEST_P(ViewerKeyList, NamesEachKeyOfTheViewerForWhatItDoes) { ExpectListAgrees(GetParam(), "quorvel", ViewerKeys()); }

INSTANTIATE_TEST_SUITE_P(Lists, ViewerKeyList, ::testing::ValuesIn(KeyListsOf("quorvel")), ListTestName);

}  // namespace
