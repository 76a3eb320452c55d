# Run by CPack once the .deb is made: CPack writes the members of the control
# tarball in an order of its own (md5sums before control). dpkg-deb builds the
# package again from its unpacked contents, with the members of both tarballs
# in name order and root as their owner; every time in it stays the one CPack
# wrote (SOURCE_DATE_EPOCH in a release), and the modes those of
# fixed_modes.cmake whatever the umask it was unpacked under.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    find_program(dpkg_deb dpkg-deb REQUIRED)
    set(tree ${CPACK_TEMPORARY_DIRECTORY}-unpacked)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${dpkg_deb} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R u+rw,go=rX ${tree} COMMAND_ERROR_IS_FATAL ANY)
    file(TIMESTAMP ${tree}/DEBIAN/control time "%s" UTC)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${time}
            ${dpkg_deb} --root-owner-group -Zgzip -z9 --build ${tree} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
