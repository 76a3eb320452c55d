cmake_minimum_required(VERSION 3.25)
# The web build's linker launcher: runs the link command given after --,
# then, when it made a page, minifies each inline script of the page in
# place with terser (Debian's terser package). The scripts of a page share
# one global scope, so only the last, the toolkit's ({{{ SCRIPT }}} ends the
# page), has its top-level names shortened too, all but Module, which it
# reads from the page's own script.
#   cmake -DTERSER=terser -P link-page.cmake -- em++ ... -o page.html ...
# Emscripten's linker runs node scripts that need the acorn parser, which
# Debian's node-acorn keeps in Debian's shared module folder, as terser's
# command needs Debian's commander; a node from elsewhere does not look
# there by itself.
set(command "")
set(PAGE "")
set(output_next FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE 4 ${last})
    set(argument "${CMAKE_ARGV${i}}")
    list(APPEND command "${argument}")
    if(output_next)
        set(PAGE "${argument}")
    endif()
    set(output_next FALSE)
    if(argument STREQUAL "-o")
        set(output_next TRUE)
    endif()
endforeach()
set(node_path ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
execute_process(COMMAND ${node_path} ${command} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the link of ${PAGE} failed")
endif()
if(NOT PAGE MATCHES "[.]html$")
    return()
endif()

file(READ ${PAGE} page)
set(done "")
while(TRUE)
    string(FIND "${page}" "<script>" start)
    if(start EQUAL -1)
        break()
    endif()
    math(EXPR body "${start} + 8")
    string(SUBSTRING "${page}" ${body} -1 rest)
    string(FIND "${rest}" "</script>" length)
    string(SUBSTRING "${rest}" 0 ${length} script)
    math(EXPR after "${length} + 9")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    string(SUBSTRING "${page}" 0 ${start} before)
    file(WRITE ${PAGE}.script.js "${script}")
    set(top_level "")
    string(FIND "${rest}" "<script>" another)
    if(another EQUAL -1)
        set(top_level --toplevel)
    endif()
    execute_process(COMMAND ${node_path} ${TERSER} ${PAGE}.script.js --compress ${top_level} --mangle reserved=[Module]
            -o ${PAGE}.script.min.js
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "terser could not minify a script of ${PAGE}")
    endif()
    file(READ ${PAGE}.script.min.js script)
    string(APPEND done "${before}<script>${script}</script>")
    set(page "${rest}")
endwhile()
file(REMOVE ${PAGE}.script.js ${PAGE}.script.min.js)
file(WRITE ${PAGE} "${done}${page}")
