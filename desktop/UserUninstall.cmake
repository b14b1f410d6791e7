# Removes what the per-user install put under DATA_HOME (scripts/user-install --uninstall). The
# list comes from the sources (SRC), so no build is needed. The player's record and window
# placement stay, and the folder with them.
set(game "${DATA_HOME}/gerapon")
set(id jp.gerapon.Gerapon)

# With the part of a game an install killed with no chance to clean up left (UserPreInstall.cmake).
set(files "${game}/gerapon" "${game}/.gerapon-gerapon.install"
          "${DATA_HOME}/applications/${id}.desktop" "${DATA_HOME}/metainfo/${id}.metainfo.xml")
file(GLOB data_names RELATIVE "${SRC}/data" "${SRC}/data/*")
list(REMOVE_ITEM data_names Best.dat)
foreach(name IN LISTS data_names)
    list(APPEND files "${game}/${name}")
endforeach()
file(GLOB_RECURSE icons RELATIVE "${SRC}/desktop/icons" "${SRC}/desktop/icons/*")
set(icon_dirs)
foreach(icon IN LISTS icons)
    list(APPEND files "${DATA_HOME}/icons/${icon}")
    # hicolor/SIZE/apps, then hicolor/SIZE, if nothing else is left in them
    get_filename_component(dir "${DATA_HOME}/icons/${icon}" DIRECTORY)
    get_filename_component(size_dir "${dir}" DIRECTORY)
    list(APPEND icon_dirs "${dir}" "${size_dir}")
endforeach()

foreach(file IN LISTS files)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        file(REMOVE "${file}")
        message(STATUS "Removed: ${file}")
    endif()
endforeach()
# The lock of a game still running from the folder is its own: taking it would let a second copy
# play there too. A running game holds the system's lock on the file (flock), which the system
# lets go of when the game ends, however it ends: one no game holds goes, whatever it holds, and
# goes while locked, as a game lets go of its own, so that a game starting meanwhile is not left
# holding a lock no one sees. A FIFO or a folder there is not the game's (and a FIFO would hold
# flock up): left alone.
set(lock "${game}/gerapon.lock")
if(IS_SYMLINK "${lock}")
    file(REMOVE "${lock}")
    message(STATUS "Removed: ${lock}")
elseif(EXISTS "${lock}" AND NOT IS_DIRECTORY "${lock}")
    execute_process(COMMAND test -f "${lock}" RESULT_VARIABLE not_a_file)
    if(not_a_file EQUAL 0)
        execute_process(COMMAND flock --nonblock --conflict-exit-code 75 "${lock}"
                                rm -f -- "${lock}"
                        RESULT_VARIABLE held OUTPUT_QUIET ERROR_QUIET)
        if(held EQUAL 75)
            message("ゲラポン is still running from ${game}: its lock gerapon.lock stays.")
        elseif(held EQUAL 0)
            message(STATUS "Removed: ${lock}")
        endif()
    endif()
endif()

# Folders left empty go too; rmdir leaves any that still hold something.
list(REMOVE_DUPLICATES icon_dirs)
foreach(dir IN LISTS icon_dirs ITEMS "${game}")
    if(IS_DIRECTORY "${dir}")
        execute_process(COMMAND rmdir --ignore-fail-on-non-empty "${dir}")
    endif()
endforeach()

set(kept)
if(EXISTS "${game}/Best.dat")
    list(APPEND kept "Best.dat (your record)")
endif()
if(EXISTS "${game}/gerapon.ini")
    list(APPEND kept "gerapon.ini (the window placement)")
endif()
if(kept)
    list(JOIN kept " and " kept)
    message("ゲラポン is uninstalled. Kept in ${game}: ${kept}. "
            "Delete the folder to remove everything.")
else()
    message("ゲラポン is uninstalled.")
endif()
