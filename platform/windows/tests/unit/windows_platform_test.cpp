// platform/windows on the Windows C runtime: standard output writes line
// feeds as they are, a failed write says whether its reader has gone, and
// which standard handles lead nowhere, so that the GUI viewer writes to its
// parent's console instead.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "parent_console.h"
#include "platform.h"

namespace {

// Runs `write` with file descriptor 1, which stdout writes to, on `fd`.
template <typename Write>
void WithStdoutOn(int fd, Write write) {
    std::fflush(stdout);
    const int saved = _dup(1);
    _dup2(fd, 1);
    write();
    _dup2(saved, 1);
    _close(saved);
    std::clearerr(stdout);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ScratchPath(const char* name) { return testing::TempDir() + name; }

TEST(WindowsStandardOutput, WritesLineFeedsWithoutCarriageReturns) {
    const std::string path = ScratchPath("quorvel-stdout.txt");
    // A text-mode descriptor, as a console program's standard output starts.
    const int file = _open(path.c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_TEXT, _S_IREAD | _S_IWRITE);
    ASSERT_GE(file, 0);
    WithStdoutOn(file, [] {
        PrepareStandardOutput();
        std::printf("No.%d Type.%d \nModelCube\n", 0, 1);
        std::fflush(stdout);
    });
    _close(file);
    EXPECT_EQ(ReadWhole(path), "No.0 Type.1 \nModelCube\n");
    std::remove(path.c_str());
}

// A descriptor whose writes fail, and whether that failure means the reader
// has gone.
struct FailedWriteCase {
    const char* name;
    int (*openSink)();
    bool readerGone;
};

void PrintTo(const FailedWriteCase& failure, std::ostream* out) { *out << failure.name; }

// A pipe of Windows' own whose read end is closed: "the pipe is being closed".
int PipeWithoutReader() {
    int ends[2];
    if (_pipe(ends, 4096, _O_BINARY) != 0) return -1;
    _close(ends[0]);
    return ends[1];
}

// A file opened for reading only: the write is refused, nobody has gone.
int ReadOnlyFile() {
    const std::string path = ScratchPath("quorvel-read-only.txt");
    std::ofstream(path) << "x";
    return _open(path.c_str(), _O_RDONLY);
}

const FailedWriteCase kFailedWrites[] = {
    {"PipeWithoutReader", PipeWithoutReader, true},
    {"ReadOnlyFile", ReadOnlyFile, false},
};

struct WindowsFailedWrite : testing::TestWithParam<FailedWriteCase> {};

TEST_P(WindowsFailedWrite, TellsWhetherTheReaderHasGone) {
    const int sink = GetParam().openSink();
    ASSERT_GE(sink, 0);
    bool flushFailed = false;
    bool readerGone = false;
    WithStdoutOn(sink, [&] {
        PrepareStandardOutput();
        std::printf("ModelCube\n");
        flushFailed = std::fflush(stdout) == EOF || std::ferror(stdout);
        readerGone = StandardOutputReaderGone();
    });
    _close(sink);
    ASSERT_TRUE(flushFailed);
    EXPECT_EQ(readerGone, GetParam().readerGone);
}

INSTANTIATE_TEST_SUITE_P(Sinks, WindowsFailedWrite, testing::ValuesIn(kFailedWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard handles as a program may be started with, and whether they lead
// anywhere.
struct StandardHandleCase {
    const char* name;
    HANDLE (*open)();
    bool usable;
};

void PrintTo(const StandardHandleCase& handle, std::ostream* out) { *out << handle.name; }

HANDLE NoHandle() { return nullptr; }
HANDLE InvalidHandle() { return INVALID_HANDLE_VALUE; }
HANDLE FileHandle() {
    const std::string path = ScratchPath("quorvel-handle.txt");
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}
HANDLE PipeHandle() {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) return nullptr;
    CloseHandle(readEnd);
    return writeEnd;
}
// A handle value that was closed: what a stale handle of a parent looks like.
HANDLE ClosedHandle() {
    const HANDLE file = FileHandle();
    CloseHandle(file);
    return file;
}

const StandardHandleCase kStandardHandles[] = {
    {"None", NoHandle, false},
    {"Invalid", InvalidHandle, false},
    {"Closed", ClosedHandle, false},
    {"File", FileHandle, true},
    {"Pipe", PipeHandle, true},
};

struct WindowsStandardHandle : testing::TestWithParam<StandardHandleCase> {};

TEST_P(WindowsStandardHandle, LeadsAnywhereOnlyWhenOpen) {
    const HANDLE handle = GetParam().open();
    EXPECT_EQ(IsUsableStandardHandle(handle), GetParam().usable);
    if (GetParam().usable) CloseHandle(handle);
}

INSTANTIATE_TEST_SUITE_P(Handles, WindowsStandardHandle, testing::ValuesIn(kStandardHandles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
