// The C library's side of sine_survey.js: over every angle the viewer's
// camera reaches (each even degree from -720 to 2^24, in radians rounded to
// single precision as Mesa's glRotatef rounds them), the hashes of glibc's
// double-precision sines and cosines and of the same rounded to single
// precision, a hash for each block of 65,536 angles, and how many of the
// rounded ones differ from sinf and cosf, which Mesa takes. Written as JSON.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "sine_survey.h"

namespace {

std::string List(const std::string& items) { return "[" + items.substr(0, items.empty() ? 0 : items.size() - 1) + "]"; }

}  // namespace

int main() {
    sinesurvey::Hash doubles, singles;
    std::string doubleHashes, singleHashes;
    long sinfDiffers = 0, cosfDiffers = 0, count = 0;
    for (long k = sinesurvey::kFirst; k <= sinesurvey::kLast; ++k) {
        const auto radians = static_cast<float>(static_cast<float>(2 * k) * M_PI / 180.0);
        const double sine = std::sin(static_cast<double>(radians)), cosine = std::cos(static_cast<double>(radians));
        const auto singleSine = static_cast<float>(sine), singleCosine = static_cast<float>(cosine);
        sinfDiffers += singleSine != std::sin(radians);
        cosfDiffers += singleCosine != std::cos(radians);
        doubles.Add(sine, cosine);
        singles.Add(singleSine, singleCosine);
        if (++count % sinesurvey::kBlock == 0 || k == sinesurvey::kLast) {
            doubleHashes += std::to_string(doubles.Take()) + ",";
            singleHashes += std::to_string(singles.Take()) + ",";
        }
    }
    std::printf("{\"angles\": %ld, \"sinfDiffers\": %ld, \"cosfDiffers\": %ld,\n \"doubleHashes\": %s,\n \"singleHashes\": %s}\n",
                count, sinfDiffers, cosfDiffers, List(doubleHashes).c_str(), List(singleHashes).c_str());
    return 0;
}
