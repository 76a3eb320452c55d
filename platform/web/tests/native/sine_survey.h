// The angles and the hash that sine_survey.cpp and sine_survey.js share.
#pragma once

#include <cstdint>
#include <cstring>

namespace sinesurvey {

constexpr long kFirst = -360;     // angle 2 * k degrees, for k from kFirst
constexpr long kLast = 1L << 23;  // to kLast
constexpr long kBlock = 65536;    // angles a hash

// FNV-1a over the 32-bit words of each value, low word first, as the
// script hashes a Float64Array's or Float32Array's words.
class Hash {
public:
    template <typename Value>
    void Add(Value sine, Value cosine) {
        for (const Value value : {sine, cosine}) {
            std::uint32_t words[sizeof(Value) / 4];
            std::memcpy(words, &value, sizeof value);
            for (const std::uint32_t word : words) hash_ = (hash_ ^ word) * 16777619u;
        }
    }
    std::uint32_t Take() {
        const std::uint32_t hash = hash_;
        hash_ = kStart;
        return hash;
    }

private:
    static constexpr std::uint32_t kStart = 0x811c9dc5u;
    std::uint32_t hash_ = kStart;
};

}  // namespace sinesurvey
