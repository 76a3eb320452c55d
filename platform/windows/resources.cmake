# The Windows programs' resources, compiled by windres: one resource file per
# program with the viewer's icon (platform/windows/quorvel.ico, made by
# tools/icons.sh), version information from the project's version, the
# packages' publisher (package.cmake) and LICENSE, and an application
# manifest.
enable_language(RC)

# Configures the resource file and manifest of the program and links them in.
function(quorvel_windows_resources program description)
    set(product Quorvel)
    set(vendor "${CPACK_PACKAGE_VENDOR}")
    set(icon ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/quorvel.ico)
    quorvel_windows_copyright(copyright)
    string(REPLACE "\"" "\"\"" copyright "${copyright}")

    set(folder ${CMAKE_CURRENT_BINARY_DIR}/resources)
    set(manifest ${folder}/${program}.manifest)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${manifest} @ONLY)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${folder}/${program}.rc @ONLY)
    target_sources(${program} PRIVATE ${folder}/${program}.rc)
    # windres reads the icon and manifest itself: a change of either recompiles.
    # A source file's properties hold in the folder that sets them, and the
    # program is made in its own folder (viewer/, trace/), so they are set
    # there.
    set_source_files_properties(${folder}/${program}.rc TARGET_DIRECTORY ${program}
        PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
endfunction()

quorvel_windows_resources(quorvel "Quorvel viewer")
quorvel_windows_resources(quorvel-trace "Quorvel tracing build")
