# Installing the game (see README.md), component "user": for one user, no root; the prefix is the
# user's data folder (~/.local/share), the game and its data files go together into gerapon/
# there, since the game looks its files up in the folder it is started from
# (scripts/user-install).
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(GERAPON_ID jp.gerapon.Gerapon)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The pictures and Readme.txt. Best.dat is the player's record and is installed apart.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(shipped_files ${data_files})
list(FILTER shipped_files EXCLUDE REGEX "/Best\\.dat$")
set(metainfo ${CMAKE_CURRENT_LIST_DIR}/${GERAPON_ID}.metainfo.xml)

# --- For one user --------------------------------------------------------------------------------
install(TARGETS gerapon RUNTIME DESTINATION gerapon COMPONENT user)
install(FILES ${shipped_files} DESTINATION gerapon COMPONENT user)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION icons COMPONENT user)
install(FILES ${metainfo} DESTINATION metainfo COMPONENT user)
# The record when there is none yet, and the desktop entry naming where the game now is.
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UserInstall.cmake COMPONENT user)
