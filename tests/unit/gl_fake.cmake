# The recording fake of GL, GLU and GLUT (gl_fake.h): linked by the unit
# tests and the GL recorders, and with its recording off by the benchmarks,
# instead of the real libraries.
add_library(quorvel_gl_fake OBJECT ${CMAKE_CURRENT_LIST_DIR}/gl_fake.cpp)
target_include_directories(quorvel_gl_fake PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(quorvel_gl_fake PUBLIC quorvel_flags quorvel_gl_headers)
