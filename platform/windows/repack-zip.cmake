# Run by CPack once the Windows zip is made: packs the staged folder again
# with Info-ZIP's zip, members in byte order of their names, with neither the
# builder's user and group ids nor the extra time fields, and the times (set
# by pin-staged-files.cmake) written in UTC whatever the builder's time zone.
# CPack's own zip keeps the order in which the file system lists the files
# and the builder's ids.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    find_program(zip zip REQUIRED)
    get_filename_component(parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
    file(GLOB_RECURSE members LIST_DIRECTORIES false RELATIVE ${parent} ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(SORT members)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${zip} -X -D -9 -q ${package} ${members}
        WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
