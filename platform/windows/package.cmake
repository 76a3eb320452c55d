# The Windows package: cpack -G ZIP in the build tree gives a zip with both
# programs (linked statically: they need only the DLLs every Windows has), a
# read-me and the licence texts, in one folder named after the package.
install(TARGETS quorvel quorvel-trace RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.txt DESTINATION .)

# The licences: Quorvel's, and freeglut's, which tools/windows-deps.sh
# installs beside the library.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licences RENAME quorvel.txt)
get_filename_component(QUORVEL_FREEGLUT_PREFIX "${FreeGLUT_DIR}/../../.." ABSOLUTE)
install(FILES ${QUORVEL_FREEGLUT_PREFIX}/share/doc/freeglut/COPYING DESTINATION licences RENAME freeglut.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/fixed_modes.cmake)
include(CPack)
