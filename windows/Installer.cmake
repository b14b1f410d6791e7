# Writes the installer for players (gerapon.nsi) from the folder the zip is made of: the list of
# installed files and folders for the uninstaller, then makensis. Run by the windows-installer
# target (Package.cmake) with STAGE, VERSION, OUTFILE, ICON, NSI, MAKENSIS and WORK set.
# Best.dat is the player's record, not a file of the program: the uninstaller leaves it.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(folders)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${STAGE}/${entry})
        list(APPEND folders ${entry})
    endif()
endforeach()
# The deepest folders first, so that each is empty when its turn comes.
list(SORT folders ORDER DESCENDING)
set(lines "; Written by windows/Installer.cmake: what the installer installs.\n")
foreach(file IN LISTS files)
    if(NOT file STREQUAL "Best.dat")
        string(REPLACE "/" "\\" file "${file}")
        string(APPEND lines "Delete \"$INSTDIR\\${file}\"\n")
    endif()
endforeach()
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND lines "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/uninstall-files.nsh "${lines}")

execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${VERSION} -DSTAGE=${STAGE}
                        -DOUTFILE=${OUTFILE}.part -DUNINSTALL_FILES=${WORK}/uninstall-files.nsh
                        -DICON=${ICON} ${NSI}
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUTFILE}.part ${OUTFILE})
message(STATUS "The installer for players is ${OUTFILE}")
