// A recording fake of the GL, GLU and GLUT calls the programs make: each call
// appends one record to a log that tests read and clear. With its recording
// off it is the benchmarks' null sink: each call does nothing but the check.
#pragma once

#include "gl.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glfake {

// One call as it arrived. Float and double arguments are kept as bit patterns
// so that tests compare them exactly.
struct Call {
    const char* name = "";
    std::array<std::int64_t, 4> ints{};
    int intCount = 0;
    std::array<std::uint32_t, 4> floats{};
    int floatCount = 0;
    std::array<std::uint64_t, 4> doubles{};
    int doubleCount = 0;
    std::string text;              // glutCreateWindow's title
    void (*callback)() = nullptr;  // the function handed to a glut...Func
    long outputBytes = -1;         // size of standard output's file at the call, if tracked
};

const std::vector<Call>& Log();
void ClearLog();

// The name glGenLists gives next; 0 stands for a failure to allocate a list.
void SetListNameToGive(GLuint name);
constexpr GLuint kDefaultListName = 7;  // any nonzero name would do

// While on, every record notes how many bytes standard output's file holds,
// which shows what has reached the system at that call. Off by default
// because it costs a system call per record.
void TrackOutput(bool on);

// On by default; while off, the calls record nothing and glGenLists gives
// the name to give all the same.
void SetRecording(bool on);

// Clears the log, restores the default list name, stops tracking output and
// records again.
void Reset();

// Bit pattern of a float or double argument, as the log holds it.
std::uint32_t Bits(float value);
std::uint64_t Bits(double value);

// A pointer argument as the log holds it.
std::int64_t Address(const void* pointer);

// Generic pointer form of a callback, to compare with Call::callback.
template <typename Function>
void (*AsCallback(Function* function))() {
    return reinterpret_cast<void (*)()>(function);
}

}  // namespace glfake
