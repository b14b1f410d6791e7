# Run when a system-wide layout is installed (gerapon_system_install in Install.cmake): writes the
# launcher, the desktop entry and the manual page, each naming where the game and its files now
# are under the prefix installed to. Set before it runs: gerapon_layout (the bin, libexec, data,
# data root and manual folders, relative to the prefix or absolute), gerapon_work (a folder of
# the build to write them in first) and gerapon_compress_manual.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(placed)
foreach(dir IN LISTS gerapon_layout)
    if(NOT IS_ABSOLUTE "${dir}")
        set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    list(APPEND placed "${dir}")
endforeach()
list(GET placed 0 BINDIR)
list(GET placed 1 LIBDIR)
list(GET placed 2 DATADIR)
list(GET placed 3 datarootdir)
list(GET placed 4 mandir)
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
