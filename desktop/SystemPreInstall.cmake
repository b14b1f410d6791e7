# Run first when a system-wide layout is installed (gerapon_system_install in Install.cmake): the
# folders of the layout under the prefix installed to, and which of them, with those above them,
# the install is about to make (gerapon_made_folders): SystemInstall.cmake gives those their
# modes at the end. Set before it runs: gerapon_layout (the bin, libexec, data, data root and
# manual folders, relative to the prefix or absolute).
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

# The staging folder itself (DESTDIR) is whoever stages's own: only what lies inside it counts.
set(stage "")
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    get_filename_component(stage "$ENV{DESTDIR}" ABSOLUTE)
endif()
set(gerapon_made_folders)
foreach(dir IN ITEMS "${BINDIR}" "${LIBDIR}" "${DATADIR}" "${datarootdir}/applications"
                     "${datarootdir}/icons" "${datarootdir}/metainfo" "${mandir}/man6")
    get_filename_component(folder "${stage}${dir}" ABSOLUTE)
    while(NOT EXISTS "${folder}" AND NOT folder STREQUAL stage)
        list(APPEND gerapon_made_folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
list(REMOVE_DUPLICATES gerapon_made_folders)
