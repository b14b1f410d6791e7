# Run last when a system-wide layout is installed (gerapon_system_install in Install.cmake):
# writes the launcher, the desktop entry and the manual page, each naming where the game and its
# files now are under the prefix installed to, and gives the folders the install made their
# modes. Set before it runs: gerapon_work (a folder of the build to write them in first),
# gerapon_compress_manual, and what SystemPreInstall.cmake found.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(COMMAND "${BINDIR}/gerapon")

# Each is written in the build first, then installed with its mode: never a mode from the umask.
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE_RECURSE "${gerapon_work}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/gerapon-launcher.in "${gerapon_work}/gerapon" @ONLY)
file(INSTALL "${gerapon_work}/gerapon" DESTINATION "${BINDIR}"
     FILE_PERMISSIONS ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)

# The launcher changes folder itself: the entry names no Path.
gerapon_desktop_entry("${gerapon_work}/jp.gerapon.Gerapon.desktop" "${COMMAND}" "")
file(INSTALL "${gerapon_work}/jp.gerapon.Gerapon.desktop"
     DESTINATION "${datarootdir}/applications" FILE_PERMISSIONS ${readable})

configure_file(${CMAKE_CURRENT_LIST_DIR}/gerapon.6.in "${gerapon_work}/gerapon.6" @ONLY)
set(manual "${gerapon_work}/gerapon.6")
if(gerapon_compress_manual)
    # As Debian wants it: compressed at most, without a time stamp.
    execute_process(COMMAND gzip -9 -n "${manual}" COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND manual .gz)
endif()
file(INSTALL "${manual}" DESTINATION "${mandir}/man6" FILE_PERMISSIONS ${readable})

# Every folder the install made, as every user must be able to enter it: CMake makes them with
# a mode the umask cuts (under umask 077, folders no player may enter).
foreach(folder IN LISTS gerapon_made_folders)
    file(CHMOD "${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
