# Installing the game, two ways (see README.md):
# - component "user": for one user, no root; the prefix is the user's data folder
#   (~/.local/share), the game and its data files go together into gerapon/ there, since the game
#   looks its files up in the folder it is started from (scripts/user-install);
# - component "deb": the Debian package (`make package`), where a launcher gives each user a
#   folder of their own.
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
set(gerapon_shipped \"${shipped_names}\")" COMPONENT user)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UserPreInstall.cmake COMPONENT user)
install(FILES ${shipped_files} DESTINATION gerapon COMPONENT user)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION icons COMPONENT user)
install(FILES ${metainfo} DESTINATION metainfo COMPONENT user)
# The record when there is none yet, and the desktop entry naming where the game now is.
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/UserInstall.cmake COMPONENT user)

# --- The Debian package --------------------------------------------------------------------------
set(deb_libdir /usr/lib/games/gerapon)
set(deb_datadir /usr/share/games/gerapon)
set(deb_dir ${CMAKE_BINARY_DIR}/deb)

set(LIBDIR ${deb_libdir})
set(DATADIR ${deb_datadir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/gerapon-launcher.in ${deb_dir}/gerapon @ONLY)
gerapon_desktop_entry(${deb_dir}/${GERAPON_ID}.desktop /usr/games/gerapon "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/${GERAPON_ID}.desktop.in)

# The copyright file in Debian's machine-readable form, made from LICENSE so the two cannot
# disagree: its holder, what it covers and the licence text, each line of a field indented.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)\n\n(Permission is hereby granted.+)$")
    message(FATAL_ERROR "LICENSE: no copyright line, scope and MIT text where expected")
endif()
set(COPYRIGHT_HOLDER ${CMAKE_MATCH_1})
string(REPLACE "\n" "\n " LICENCE_SCOPE "${CMAKE_MATCH_2}")
string(STRIP "${CMAKE_MATCH_3}" text)
string(REPLACE "\n\n" "\n.\n" text "${text}")
string(REPLACE "\n" "\n " LICENCE_TEXT " ${text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${deb_dir}/copyright @ONLY)

# The manual page compressed as Debian wants it: at most, without a time stamp.
add_custom_command(OUTPUT ${deb_dir}/gerapon.6.gz
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${CMAKE_CURRENT_LIST_DIR}/gerapon.6
            ${deb_dir}/gerapon.6.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gerapon.6
    VERBATIM)
add_custom_target(debfiles ALL DEPENDS ${deb_dir}/gerapon.6.gz)

install(TARGETS gerapon RUNTIME DESTINATION lib/games/gerapon COMPONENT deb)
# Stripped as Debian strips: without the compiler's version notes either.
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/games/gerapon/gerapon\"
                  COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT deb)
install(PROGRAMS ${deb_dir}/gerapon DESTINATION games COMPONENT deb)
install(FILES ${data_files} DESTINATION share/games/gerapon COMPONENT deb)
install(FILES ${deb_dir}/${GERAPON_ID}.desktop DESTINATION share/applications COMPONENT deb)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION share/icons COMPONENT deb)
install(FILES ${metainfo} DESTINATION share/metainfo COMPONENT deb)
install(FILES ${deb_dir}/gerapon.6.gz DESTINATION share/man/man6 COMPONENT deb)
install(FILES ${deb_dir}/copyright DESTINATION share/doc/gerapon COMPONENT deb)
# The changelog is signed by whoever makes the package: it is written as the package is made.
install(CODE "set(GERAPON_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")
              set(GERAPON_SOURCE_DATE_EPOCH ${GERAPON_SOURCE_DATE_EPOCH})
              set(PROJECT_VERSION ${PROJECT_VERSION})
              include(\"${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake\")"
        COMPONENT deb)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME gerapon COMPONENT deb)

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
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The maintainer (whoever builds the package) and the archive's time stamps are settled when
# cpack runs (CPackProject.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackProject.cmake)
set(CPACK_GERAPON_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_GERAPON_SOURCE_DATE_EPOCH ${GERAPON_SOURCE_DATE_EPOCH})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the shared-library scan cannot see: the fonts the forms' families are mapped to by name.
# (Qt's X11 platform plugin ships in libqt6gui6, which the scan finds.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-mplus")
# The game plays without it, only with some of Qt's own texts in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "throw a ball over the wall and hit the man behind it
ゲラポン is a small arcade game. Hold the charge button to fill the power
gauge, let go, and the thrower lobs a ball over the wall at the man walking
back and forth on the other side. Hit him and the streak grows; the best
streak is kept between games. All texts of the game are Japanese.")
include(CPack)
