# Run by CPack on the staged files before it packs the Windows zip or
# installer: every file and folder gets the fixed modes of
# packaging/fixed_modes.cmake and the time of SOURCE_DATE_EPOCH (the commit's
# time when it is not set), so that the same commit gives the same package
# bytes whatever the builder's umask and clock.
include(${CPACK_QUORVEL_SOURCE_DIR}/packaging/fixed_modes.cmake)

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
