# Run by cpack on the staged files before it packs them: every mode as Debian's own packaging
# leaves it (dh_fixperms), whatever the umask of whoever builds the package. Folders and whatever
# its owner may run are rwxr-xr-x, every other file rw-r--r--; links keep theirs.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(everyone_runs OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                  WORLD_EXECUTE)
set(everyone_reads OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(entry IN LISTS entries)
    if(IS_SYMLINK "${entry}")
        continue()
    endif()
    execute_process(COMMAND stat -c %a "${entry}" OUTPUT_VARIABLE mode
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(SUBSTRING "${mode}" 0 1 owner)
    if(IS_DIRECTORY "${entry}" OR owner MATCHES "[1357]$")
        file(CHMOD "${entry}" PERMISSIONS ${everyone_runs})
    else()
        file(CHMOD "${entry}" PERMISSIONS ${everyone_reads})
    endif()
endforeach()
