# Run by CPack on the staged files before it packs the Windows installer.
# Left to itself, CPack has NSIS pack the staged folder with `File /r` and
# writes the uninstaller's Delete and RMDir steps from its own walk of that
# folder: both follow the order in which the file system lists the folder,
# so the installer's file list, its Uninstall.exe and its size change with
# the builder's file system. These lists, set here in name order, take their
# place.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
    ${CPACK_TEMPORARY_DIRECTORY}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${CPACK_TEMPORARY_DIRECTORY}
    ${CPACK_TEMPORARY_DIRECTORY}/*)
set(folders ${entries})
if(files)
    list(REMOVE_ITEM folders ${files})
endif()
list(SORT files)
list(SORT folders)

# Each file into its folder under the installation folder (the output folder
# when the list starts), which is the output folder again at the end: it is
# the shortcuts' working folder.
set(install "")
set(delete "")
set(current "")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" windows_name "${file}")
    get_filename_component(folder "${windows_name}" DIRECTORY)
    if(NOT folder STREQUAL current)
        set(current "${folder}")
        if(folder STREQUAL "")
            string(APPEND install "  SetOutPath \"\$INSTDIR\"\n")
        else()
            string(APPEND install "  SetOutPath \"\$INSTDIR\\${folder}\"\n")
        endif()
    endif()
    string(APPEND install "  File \"\${INST_DIR}\\${windows_name}\"\n")
    string(APPEND delete "  Delete \"\$INSTDIR\\${windows_name}\"\n")
endforeach()
string(APPEND install "  SetOutPath \"\$INSTDIR\"\n")

# Folders are removed inside out: in reverse name order, each comes before
# the folder that holds it.
list(REVERSE folders)
set(remove "")
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_name "${folder}")
    string(APPEND remove "  RMDir \"\$INSTDIR\\${windows_name}\"\n")
endforeach()

set(CPACK_NSIS_FULL_INSTALL "${install}")
set(CPACK_NSIS_DELETE_FILES "${delete}")
set(CPACK_NSIS_DELETE_DIRECTORIES "${remove}")
