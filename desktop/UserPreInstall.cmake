# Run first in the per-user install (component "user"), before anything is written: refuses a
# folder the desktop entry cannot name, then puts the game in place. Set before it runs:
# gerapon_exe (the built game), gerapon_strip (the strip tool) and gerapon_shipped (the data
# files' names).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(game "${CMAKE_INSTALL_PREFIX}/gerapon")

# The desktop entry starts the game by its path: desktops read a % there as a field code and a
# backslash as an escape, however it is quoted, and a line break ends the entry.
if(game MATCHES "[%\\\\\n\r\t]")
    message(FATAL_ERROR "Not installing: the game's folder would be\n  ${game}\n"
                        "and a desktop entry cannot start a game from a path holding a %, a "
                        "backslash, a tab or a line break. Set XDG_DATA_HOME to another folder.")
endif()

# A link in the game's folder is the Debian launcher's, pointing into the package: the per-user
# game gets files of its own, which stay when the package goes.
foreach(name IN LISTS gerapon_shipped ITEMS gerapon)
    if(IS_SYMLINK "${root}/gerapon/${name}")
        file(REMOVE "${root}/gerapon/${name}")
    endif()
endforeach()

# The game itself is copied beside its place and renamed over it, so an install cut short never
# leaves a game that will not start. Stripped, it is written there by strip itself: stripping a
# copy in place would have strip make a temporary of its own beside it, which a kill would leave
# for good. The copy has a name of the game's own: scripts/user-install removes it when killed,
# and the next install or uninstall when killed beyond that.
set(exe "${root}/gerapon/gerapon")
set(partial "${root}/gerapon/.gerapon-gerapon.install")
file(MAKE_DIRECTORY "${root}/gerapon")
file(REMOVE "${partial}")
if(CMAKE_INSTALL_DO_STRIP AND gerapon_strip)
    execute_process(COMMAND "${gerapon_strip}" -o "${partial}" "${gerapon_exe}"
                    COMMAND_ERROR_IS_FATAL ANY)
else()
    file(COPY_FILE "${gerapon_exe}" "${partial}")
endif()
file(CHMOD "${partial}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
file(RENAME "${partial}" "${exe}")
message(STATUS "Installing: ${exe}")
