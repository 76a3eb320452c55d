# Run by CPack on the installed tree before it packs it: the modes of every
# folder and file are set to Debian's 755 and 644 (755 for programs), so that
# the package does not depend on the umask of whoever builds it (CPack makes
# some folders of its staging tree itself, with the umask's modes).
set(executable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries ITEMS "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
    if(IS_DIRECTORY "${entry}")
        file(CHMOD "${entry}" PERMISSIONS ${executable})
    elseif(NOT IS_SYMLINK "${entry}")
        # A file that its owner may run, all may run.
        execute_process(COMMAND test -x "${entry}" RESULT_VARIABLE not_executable)
        if(not_executable)
            file(CHMOD "${entry}" PERMISSIONS ${readable})
        else()
            file(CHMOD "${entry}" PERMISSIONS ${executable})
        endif()
    endif()
endforeach()
