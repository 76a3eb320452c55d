# The Windows packages, from the build tree: `cpack -G ZIP` gives a zip with
# both programs (linked statically: they need only the DLLs every Windows
# has), a read-me and the licence texts in one folder named after the
# package; `cpack -G NSIS` gives a 64-bit installer of the same files (Debian's
# nsis) that puts them under Program Files, adds a Start menu entry for the
# viewer and registers its uninstaller in Add or Remove Programs.
install(TARGETS quorvel quorvel-trace RUNTIME DESTINATION .)

# The text files with Windows' line endings, which every Notepad shows as
# lines; rewritten whenever the original changes.
function(quorvel_windows_text source destination name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/windows-text/${destination}/${name})
    file(WRITE ${copy} "${text}")
    install(FILES ${copy} DESTINATION ${destination})
endfunction()

quorvel_windows_text(${CMAKE_CURRENT_LIST_DIR}/README.txt . README.txt)
# The licences: Quorvel's, and freeglut's, which platform/windows/deps.sh
# installs beside the library.
quorvel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE licences quorvel.txt)
get_filename_component(QUORVEL_FREEGLUT_PREFIX "${FreeGLUT_DIR}/../../.." ABSOLUTE)
quorvel_windows_text(${QUORVEL_FREEGLUT_PREFIX}/share/doc/freeglut/COPYING licences freeglut.txt)

# Every holder that LICENSE names, in one line: the programs' and the
# installer's LegalCopyright.
function(quorvel_windows_copyright out)
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE lines REGEX "^Copyright ")
    list(JOIN lines "; " copyright)
    set(${out} "${copyright}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
# The project's version, or the one QUORVEL_PACKAGE_VERSION gives the
# programs and these packages (CMakeLists.txt).
if(QUORVEL_PACKAGE_VERSION)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
    set(CPACK_PACKAGE_VERSION_MINOR ${PROJECT_VERSION_MINOR})
    set(CPACK_PACKAGE_VERSION_PATCH ${PROJECT_VERSION_PATCH})
else()
    set(CPACK_PACKAGE_VERSION ${CMAKE_PROJECT_VERSION})
    set(CPACK_PACKAGE_VERSION_MAJOR ${CMAKE_PROJECT_VERSION_MAJOR})
    set(CPACK_PACKAGE_VERSION_MINOR ${CMAKE_PROJECT_VERSION_MINOR})
    set(CPACK_PACKAGE_VERSION_PATCH ${CMAKE_PROJECT_VERSION_PATCH})
endif()
set(CPACK_SYSTEM_NAME windows-x86_64)
# The programs come stripped from the linker (toolchain-mingw-w64.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_VERBATIM_VARIABLES ON)
# The staged files get fixed times and modes before either package is made,
# the installer's lists of files are written in name order, and the zip is
# packed again in a fixed order without the builder's ids.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/pin-staged-files.cmake
    ${CMAKE_CURRENT_LIST_DIR}/installer-lists.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/repack-zip.cmake)
set(CPACK_QUORVEL_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The installer's own version information, which Explorer's Properties,
# winget and virus scanners read: the programs' fields (program.rc.in), at
# the packages' version.
quorvel_windows_copyright(installer_copyright)
string(REPLACE "\"" "$\\\"" installer_copyright "${installer_copyright}")
# (Each line is written by a call, since the copyright holds the characters
# that would split a CMake list.)
set(installer_version_info
    "VIProductVersion ${CPACK_PACKAGE_VERSION}.0\nVIFileVersion ${CPACK_PACKAGE_VERSION}.0")
function(quorvel_installer_version_key key value)
    # 1033: US English, the language of the programs' version information.
    set(installer_version_info "${installer_version_info}\nVIAddVersionKey /LANG=1033 ${key} \"${value}\""
        PARENT_SCOPE)
endfunction()
quorvel_installer_version_key(ProductName Quorvel)
quorvel_installer_version_key(ProductVersion ${CPACK_PACKAGE_VERSION})
quorvel_installer_version_key(FileVersion ${CPACK_PACKAGE_VERSION})
quorvel_installer_version_key(CompanyName "${CPACK_PACKAGE_VENDOR}")
quorvel_installer_version_key(LegalCopyright "${installer_copyright}")
quorvel_installer_version_key(FileDescription "Quorvel installer")

# The installer: 64-bit, since a 32-bit one needs Windows' 32-bit subsystem
# (which a 64-bit-only Wine lacks), into Program Files\Quorvel. It keeps no
# file times: CPack writes one of the files it packs (the options page's)
# at packing time, which would make every build's installer differ; the
# installed files get the time of their installation.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off\n${installer_version_info}")
# No licence page: the MIT licence asks nobody to agree to it, and the
# installed folder holds it (licences\quorvel.txt) as the zip does. Were a
# page shown, it would be LICENSE's text, not CPack's placeholder.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quorvel)
set(CPACK_NSIS_PACKAGE_NAME Quorvel)
set(CPACK_NSIS_DISPLAY_NAME Quorvel)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/quorvel.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_LIST_DIR}/quorvel.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME quorvel.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The Start menu entry: the viewer, with the icon of its resources. The
# viewer is a GUI program (subsystem.cmake), so the entry opens its window
# and no console.
set(CPACK_PACKAGE_EXECUTABLES quorvel Quorvel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# The uninstaller removes its own key under the publisher's; the publisher's
# key goes too once empty. (These commands run after that removal.)
set(CPACK_NSIS_DELETE_ICONS_EXTRA "DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
include(CPack)
