# Run by CPack on the staged files before it packs the Windows zip or
# installer: every folder and file gets Debian's modes, 755 and 644 (755 for
# programs), and the time of SOURCE_DATE_EPOCH (the commit's time when it is
# not set), so that the same commit gives the same package bytes whatever the
# builder's umask and clock (CPack makes some folders of its staging tree
# itself, with the umask's modes).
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

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${CPACK_QUORVEL_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(STATUS "Neither SOURCE_DATE_EPOCH nor a git checkout: the package keeps the files' build times")
        unset(epoch)
    endif()
endif()

if(DEFINED epoch)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
    execute_process(COMMAND touch --no-dereference --date=@${epoch} ${entries} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
