# The programs' pages: each gets its list of keys, which the page offers as
# buttons; and the site folder, build/web/site/, with an index page that
# introduces the figure and links both pages, ready to be put on any static
# host or opened from disk. Served over http(s) it is also an app that a
# browser installs and runs offline: its manifest and icons, and a service
# worker that keeps the site (platform/web/app/). Its files
# hold nothing of the time or place of the build. The display lists' probe
# page stays out of it.
foreach(program quorvel quorvel-trace)
    set(keys ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/keys/${program}.js)
    target_link_options(${program} PRIVATE "SHELL:--pre-js ${keys}")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${keys})
endforeach()

set(site ${CMAKE_BINARY_DIR}/site)
set(app ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/app)
set(icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
# What a phone's home screen reads from the pages themselves.
set(site_head ${app}/site-head.html)
file(READ ${site_head} QUORVEL_SITE_HEAD)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${site_head})
configure_file(platform/web/index.html ${site}/index.html @ONLY)
configure_file(docs/quorvel.png ${site}/quorvel.png COPYONLY)
configure_file(${app}/manifest.webmanifest ${site}/manifest.webmanifest COPYONLY)
foreach(icon IN LISTS icons)
    configure_file(${app}/${icon} ${site}/${icon} COPYONLY)
endforeach()
add_custom_command(OUTPUT ${site}/quorvel.html ${site}/quorvel-trace.html
    COMMAND ${CMAKE_COMMAND} -DPAGES=$<TARGET_FILE:quorvel>,$<TARGET_FILE:quorvel-trace>
        "-DHEADINGS=The viewer,The tracing build" -DHEAD=${site_head} -DSITE=${site}
        -P ${app}/site_pages.cmake
    DEPENDS quorvel quorvel-trace ${app}/site_pages.cmake ${site_head}
    VERBATIM)
# The worker keeps every file of the site: the pages and the index's
# picture, and the manifest and icons, which the browser reads again on every
# visit. It is written last, with a hash of them.
set(kept index.html quorvel.html quorvel-trace.html quorvel.png manifest.webmanifest ${icons})
list(TRANSFORM kept PREPEND ${site}/ OUTPUT_VARIABLE kept_paths)
list(JOIN kept , kept_names)
add_custom_command(OUTPUT ${site}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${app}/service-worker.js.in -DFILES=${kept_names}
        -P ${app}/service-worker.cmake
    DEPENDS ${kept_paths} ${app}/service-worker.js.in ${app}/service-worker.cmake
    VERBATIM)
add_custom_target(quorvel_web_site ALL DEPENDS ${site}/quorvel.html ${site}/quorvel-trace.html ${site}/service-worker.js)
