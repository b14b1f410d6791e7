# Installing the game, three ways (see README.md):
# - a plain install (component "game", the only one `cmake --install` installs without being
#   asked for a component): for every user, under CMAKE_INSTALL_PREFIX, where a launcher gives
#   each user a folder of their own; a distribution's package (debian/) is made from it;
# - component "user": for one user, no root; the prefix is the user's data folder
#   (~/.local/share), the game and its data files go together into gerapon/ there, since the game
#   looks its files up in the folder it is started from (scripts/user-install);
# - component "deb": the quick local Debian package of `make package` (cpack): the plain install
#   in the folders debian/rules asks for, with the files a Debian package adds.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)

set(GERAPON_ID jp.gerapon.Gerapon)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The pictures and Readme.txt. Best.dat is the player's record and is installed apart.
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(shipped_files ${data_files})
list(FILTER shipped_files EXCLUDE REGEX "/Best\\.dat$")

# The metainfo, its release dated at the source's date (cmake/SourceDate.cmake).
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${GERAPON_SOURCE_DATE_EPOCH})
string(TIMESTAMP RELEASE_DATE %Y-%m-%d UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
set(metainfo ${CMAKE_BINARY_DIR}/${GERAPON_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${GERAPON_ID}.metainfo.xml.in ${metainfo} @ONLY)

# --- For one user --------------------------------------------------------------------------------
# First the checks and the game itself (UserPreInstall.cmake), then its data files.
set(shipped_names)
foreach(file IN LISTS shipped_files)
    get_filename_component(name "${file}" NAME)
    list(APPEND shipped_names "${name}")
endforeach()
install(CODE "set(gerapon_exe \"$<TARGET_FILE:gerapon>\")
set(gerapon_strip \"${CMAKE_STRIP}\")
set(gerapon_shipped \"${shipped_names}\")" COMPONENT user EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UserPreInstall.cmake COMPONENT user EXCLUDE_FROM_ALL)
install(FILES ${shipped_files} DESTINATION gerapon COMPONENT user EXCLUDE_FROM_ALL)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION icons
        COMPONENT user EXCLUDE_FROM_ALL)
install(FILES ${metainfo} DESTINATION metainfo COMPONENT user EXCLUDE_FROM_ALL)
# The record when there is none yet, and the desktop entry naming where the game now is.
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UserInstall.cmake COMPONENT user EXCLUDE_FROM_ALL)

# --- For every user, under the install prefix ----------------------------------------------------
# A plain install (`cmake --install`, a distribution's package) lays the game out under
# CMAKE_INSTALL_PREFIX as GNUInstallDirs says; the three folders of the game's own are settings,
# so that a distribution can put them where its games go (debian/rules does). The launcher, the
# desktop entry and the manual page name where the others went: they are written as they are
# installed, for the prefix installed to (SystemInstall.cmake).
include(GNUInstallDirs)
set(GERAPON_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the command gerapon (the launcher) is installed, under the prefix")
set(GERAPON_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/gerapon CACHE STRING
    "Where the game's executable is installed, under the prefix")
set(GERAPON_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/gerapon CACHE STRING
    "Where the game's pictures, Readme.txt and first Best.dat are installed, under the prefix")

# gerapon_system_install(COMPONENT BINDIR LIBEXECDIR DATADIR DATAROOTDIR MANDIR [EXCLUDE_FROM_ALL]):
# the install rules of a system-wide layout, each folder relative to the prefix (or absolute).
function(gerapon_system_install component bindir libexecdir datadir datarootdir mandir)
    set(rule COMPONENT ${component} ${ARGN})
    # First the folders the install is about to make are noted (SystemPreInstall.cmake).
    set(layout ${bindir} ${libexecdir} ${datadir} ${datarootdir} ${mandir})
    install(CODE "set(gerapon_layout \"${layout}\")
set(gerapon_work \"${CMAKE_BINARY_DIR}/installing/${component}\")
set(gerapon_compress_manual ${gerapon_compress_manual})" ${rule})
    install(SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SystemPreInstall.cmake ${rule})
    install(TARGETS gerapon RUNTIME DESTINATION ${libexecdir} ${rule})
    install(FILES ${data_files} DESTINATION ${datadir} ${rule})
    install(DIRECTORY ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/icons/ DESTINATION ${datarootdir}/icons
            ${rule})
    install(FILES ${metainfo} DESTINATION ${datarootdir}/metainfo ${rule})
    install(SCRIPT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SystemInstall.cmake ${rule})
endfunction()

set(gerapon_compress_manual OFF)
gerapon_system_install(game ${GERAPON_INSTALL_BINDIR} ${GERAPON_INSTALL_LIBEXECDIR}
    ${GERAPON_INSTALL_DATADIR} ${CMAKE_INSTALL_DATAROOTDIR} ${CMAKE_INSTALL_MANDIR})

# --- The Debian package of `make package` --------------------------------------------------------
# The same layout in the folders a Debian game uses (as debian/rules asks of the install above),
# the manual page compressed, and the files only a Debian package has. Only cpack installs it.
set(gerapon_compress_manual ON)
gerapon_system_install(deb games lib/games/gerapon share/games/gerapon share share/man
                       EXCLUDE_FROM_ALL)
# Stripped as Debian strips: without the compiler's version notes either.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/games/gerapon/gerapon\"
                  COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT deb EXCLUDE_FROM_ALL)
# The copyright file and lintian's overrides are the Debian source package's (debian/).
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION share/doc/gerapon
        COMPONENT deb EXCLUDE_FROM_ALL)
# The changelog is signed by whoever makes the package: it is written as the package is made.
install(CODE "set(GERAPON_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
              set(GERAPON_SOURCE_DATE_EPOCH ${GERAPON_SOURCE_DATE_EPOCH})
              set(PROJECT_VERSION ${PROJECT_VERSION})
              include(\"${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake\")"
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/debian/gerapon.lintian-overrides
        DESTINATION share/lintian/overrides RENAME gerapon COMPONENT deb EXCLUDE_FROM_ALL)

# cpack installs what is built; it builds nothing first, least of all the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gerapon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Modes as Debian's own packaging leaves them, whatever the umask of whoever builds it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageModes.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The maintainer (whoever builds the package) and the archive's time stamps are settled when
# cpack runs (CPackProject.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake)
set(CPACK_GERAPON_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_GERAPON_SOURCE_DATE_EPOCH ${GERAPON_SOURCE_DATE_EPOCH})
# Section, priority, the dependencies named by hand and the description are debian/control's.
include(${CMAKE_CURRENT_LIST_DIR}/DebianControl.cmake)
gerapon_debian_control(${CMAKE_SOURCE_DIR}/debian/control)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The release tarball is `make dist`'s (CPackProject.cmake stops the source generator).
set(CPACK_SOURCE_GENERATOR TGZ)
include(CPack)
