# Run at the end of the per-user install (component "user"): the parts that depend on what is
# already there or on where the game went.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(game "${CMAKE_INSTALL_PREFIX}/gerapon")

# Best.dat is the player's record: installed only when there is none, never replaced.
set(best "${root}/gerapon/Best.dat")
if(EXISTS "${best}" OR IS_SYMLINK "${best}")
    message(STATUS "Keeping the record: ${best}")
else()
    file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/../data/Best.dat" "${best}")
    # The player's alone to write, as every installed file is, whatever mode the sources have.
    file(CHMOD "${best}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    message(STATUS "Installing: ${best}")
endif()

# The desktop starts the game from its own folder, where it finds its files.
set(entry "${root}/applications/jp.gerapon.Gerapon.desktop")
gerapon_desktop_entry("${entry}" "${game}/gerapon" "${game}")
message(STATUS "Installing: ${entry}")
