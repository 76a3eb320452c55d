# Run by CPack on the staged files before it packs the Windows zip or
# installer: every file and folder gets a mode that does not depend on the
# builder's umask and the time of SOURCE_DATE_EPOCH (the commit's time when
# it is not set), so that the same commit gives the same package bytes.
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

file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_DIRECTORY}/*)
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
list(REMOVE_ITEM folders ${files})
foreach(file IN LISTS files)
    if(file MATCHES "\\.exe$")
        file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
endforeach()
foreach(folder IN LISTS folders ITEMS ${CPACK_TEMPORARY_DIRECTORY})
    file(CHMOD ${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
if(DEFINED epoch)
    execute_process(COMMAND touch --no-dereference --date=@${epoch} ${files} ${folders} ${CPACK_TEMPORARY_DIRECTORY}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
