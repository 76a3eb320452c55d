# The browser's own GL layer and printf formatter that are plain C++: the
# web build links them with what they take from the page (javascript.cpp,
# printf.cpp), and the native unit tests (tests/native/) with stand-ins of
# their own for those.
set(QUORVEL_WEB_GL_LAYER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/matrices.cpp ${CMAKE_CURRENT_LIST_DIR}/projection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/immediate.cpp ${CMAKE_CURRENT_LIST_DIR}/display_lists.cpp
    ${CMAKE_CURRENT_LIST_DIR}/capabilities.cpp)
set(QUORVEL_WEB_FORMATTER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/formatted_output.cpp)
