// Choosing the revolving pieces and walking the figure to revolve them.
#include "piece.h"

bool Piece::ChosenToRevolve() const { return No == 0 || No == 1 || No == 4 || No == 5; }

void SelectRevolving() {
    for (auto& group : pieces)
        for (auto& piece : group) piece.MarkRevolving();
}

void RevolveAll() {
    for (auto& group : pieces)
        for (auto& piece : group) piece.Revolve(2);
}
