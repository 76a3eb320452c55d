# The display launcher, bin/quorvel-display (display_launcher.cpp): a command
# under a private Xvfb, or weston with or without Xwayland, started by the
# same code as the end-to-end cases' servers. The scripts of tools/ and
# bench/, the package and zip tests and the browser suites run under it. It
# is built in every Linux build for this machine, with or without tests, as
# the frame counter is; its weston part where weston, wayland-client and Xlib
# are found.
find_program(QUORVEL_XVFB Xvfb)
if(NOT QUORVEL_XVFB)
    message(STATUS "Xvfb not found (Debian package xvfb): no display launcher")
    return()
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
# The servers and the child processes, which the end-to-end cases start
# with the same code (tests/e2e/CMakeLists.txt).
add_library(quorvel_display_servers STATIC ${here}/xvfb_server.cpp ${here}/child_process.cpp)
target_include_directories(quorvel_display_servers PUBLIC ${here})
target_link_libraries(quorvel_display_servers PUBLIC quorvel_flags)
target_compile_definitions(quorvel_display_servers PRIVATE QUORVEL_XVFB_PATH="${QUORVEL_XVFB}")
add_executable(quorvel-display ${here}/display_launcher.cpp)
target_link_libraries(quorvel-display PRIVATE quorvel_display_servers)

find_program(QUORVEL_WESTON weston)
find_package(X11)
find_package(PkgConfig)
if(PkgConfig_FOUND)
    pkg_check_modules(QUORVEL_LAUNCHER_WAYLAND IMPORTED_TARGET wayland-client)
endif()
set(QUORVEL_DISPLAY_WESTON OFF)
if(QUORVEL_WESTON AND X11_FOUND AND QUORVEL_LAUNCHER_WAYLAND_FOUND)
    set(QUORVEL_DISPLAY_WESTON ON)
    target_sources(quorvel_display_servers PRIVATE ${here}/weston_server.cpp)
    target_link_libraries(quorvel_display_servers PUBLIC X11::X11 PkgConfig::QUORVEL_LAUNCHER_WAYLAND)
    target_compile_definitions(quorvel_display_servers PRIVATE QUORVEL_WESTON_PATH="${QUORVEL_WESTON}")
    target_sources(quorvel-display PRIVATE ${here}/display_launcher_weston.cpp)
else()
    message(STATUS "weston, wayland-client or Xlib not found (tools/setup.sh wayland): a display launcher without weston")
    target_sources(quorvel-display PRIVATE ${here}/display_launcher_without_weston.cpp)
endif()

# Its own cases: what the command sees, its status, a server that fails.
if(QUORVEL_BUILD_TESTS)
    enable_testing()
    set(weston_cases "")
    find_program(QUORVEL_XWAYLAND Xwayland)
    if(QUORVEL_WESTON AND QUORVEL_XWAYLAND AND X11_FOUND AND QUORVEL_LAUNCHER_WAYLAND_FOUND)
        set(weston_cases weston)
    endif()
    add_test(NAME display_launcher COMMAND ${here}/display_launcher_test.sh $<TARGET_FILE:quorvel-display> ${weston_cases})
    set_tests_properties(display_launcher PROPERTIES TIMEOUT 300)
endif()
unset(here)
