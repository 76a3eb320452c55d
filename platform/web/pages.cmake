# The programs' pages: each gets its list of keys, which the page offers as
# buttons; and the site folder, build/web/site/, with an index page that
# introduces the figure and links both pages, ready to be put on any static
# host or opened from disk. Its files hold nothing of the time or place of
# the build. The display lists' probe page stays out of it.
foreach(program quorvel quorvel-trace)
    set(keys ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/keys/${program}.js)
    target_link_options(${program} PRIVATE "SHELL:--pre-js ${keys}")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${keys})
endforeach()

set(site ${CMAKE_BINARY_DIR}/site)
configure_file(platform/web/index.html ${site}/index.html @ONLY)
configure_file(docs/quorvel.png ${site}/quorvel.png COPYONLY)
add_custom_command(OUTPUT ${site}/quorvel.html ${site}/quorvel-trace.html
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvel> $<TARGET_FILE:quorvel-trace> ${site}
    DEPENDS quorvel quorvel-trace
    VERBATIM)
add_custom_target(quorvel_web_site ALL DEPENDS ${site}/quorvel.html ${site}/quorvel-trace.html)
