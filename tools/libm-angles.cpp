// Prints the single-precision sine and cosine of the angles the tracing build
// takes, in the order it takes them, as the bits of each float in decimal:
// one line "SINE COSINE" per angle. Built with each port's compiler and run
// on its C library, two outputs compare line by line (docs/tools.md).
//   libm-angles COUNT [ACCUMULATORS]
// ACCUMULATORS is 8, the build's (each revolving piece has its own angle,
// four wedges of 6 vertices, then four corner blocks of 8, every frame), or 1
// (one angle growing over all COUNT vertices).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "revolving_angle.h"
#include "turn.h"

namespace {

constexpr int kRevolvingPieces = 8;
constexpr int kVerticesOfPiece[kRevolvingPieces] = {6, 6, 6, 6, 8, 8, 8, 8};

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void PrintAngle(float& angle) {
    angle = angle + kAngleIncrement;
    const float radians = angle * kDegreesToRadians;
    std::printf("%lu %lu\n", static_cast<unsigned long>(Bits(std::sin(radians))),
                static_cast<unsigned long>(Bits(std::cos(radians))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: libm-angles COUNT [1|8]\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    const bool one_accumulator = argc == 3 && std::strcmp(argv[2], "1") == 0;
    float angles[kRevolvingPieces] = {};
    for (long taken = 0; taken < count;) {
        for (int piece = 0; piece < kRevolvingPieces && taken < count; ++piece) {
            for (int v = 0; v < kVerticesOfPiece[piece] && taken < count; ++v, ++taken) {
                PrintAngle(angles[one_accumulator ? 0 : piece]);
            }
        }
    }
    return 0;
}
