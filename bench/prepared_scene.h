// The figure as start-up leaves it before the first compile: built and marked.
#pragma once

#include "piece.h"

inline void PrepareScene() {
    BuildScene();
    SelectRevolving();
}
