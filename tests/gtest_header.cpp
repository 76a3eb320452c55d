// The object that GoogleTest's precompiled header is built with
// (tests/CMakeLists.txt): it holds nothing of its own.
