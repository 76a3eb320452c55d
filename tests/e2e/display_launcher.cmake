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
add_executable(quorvel-display ${here}/display_launcher.cpp ${here}/xvfb_server.cpp ${here}/child_process.cpp)
target_include_directories(quorvel-display PRIVATE ${here})
target_link_libraries(quorvel-display PRIVATE quorvel_flags)
target_compile_definitions(quorvel-display PRIVATE QUORVEL_XVFB_PATH="${QUORVEL_XVFB}")

find_program(QUORVEL_WESTON weston)
find_package(X11)
find_package(PkgConfig)
if(PkgConfig_FOUND)
    pkg_check_modules(QUORVEL_LAUNCHER_WAYLAND IMPORTED_TARGET wayland-client)
endif()
if(QUORVEL_WESTON AND X11_FOUND AND QUORVEL_LAUNCHER_WAYLAND_FOUND)
    target_sources(quorvel-display PRIVATE ${here}/display_launcher_weston.cpp ${here}/weston_server.cpp)
    target_link_libraries(quorvel-display PRIVATE X11::X11 PkgConfig::QUORVEL_LAUNCHER_WAYLAND)
    target_compile_definitions(quorvel-display PRIVATE QUORVEL_WESTON_PATH="${QUORVEL_WESTON}")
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
