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
set(metainfo ${CMAKE_CURRENT_LIST_DIR}/${GERAPON_ID}.metainfo.xml)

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
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${deb_dir}/changelog.Debian @ONLY)

# Manual page and changelog compressed as Debian wants them: at most, without a time stamp.
foreach(file IN ITEMS ${CMAKE_CURRENT_LIST_DIR}/gerapon.6 ${deb_dir}/changelog.Debian)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${deb_dir}/${name}.gz
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" gzip ${file} ${deb_dir}/${name}.gz
        DEPENDS ${file}
        VERBATIM)
    list(APPEND deb_gz ${deb_dir}/${name}.gz)
endforeach()
add_custom_target(debfiles ALL DEPENDS ${deb_gz})

install(TARGETS gerapon RUNTIME DESTINATION lib/games/gerapon COMPONENT deb)
install(PROGRAMS ${deb_dir}/gerapon DESTINATION games COMPONENT deb)
install(FILES ${data_files} DESTINATION share/games/gerapon COMPONENT deb)
install(FILES ${deb_dir}/${GERAPON_ID}.desktop DESTINATION share/applications COMPONENT deb)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION share/icons COMPONENT deb)
install(FILES ${metainfo} DESTINATION share/metainfo COMPONENT deb)
install(FILES ${deb_dir}/gerapon.6.gz DESTINATION share/man/man6 COMPONENT deb)
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.Debian.gz
        DESTINATION share/doc/gerapon COMPONENT deb)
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "ゲラポン開発チーム <team@gerapon.jp>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://gerapon.jp/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: Qt's X11 platform plugin and the fonts the forms are mapped to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-mplus")
# The game plays without it, only with some of Qt's own texts in English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "throw a ball over the wall and hit the man behind it
ゲラポン is a small arcade game. Hold the charge button to fill the power
gauge, let go, and the thrower lobs a ball over the wall at the man walking
back and forth on the other side. Hit him and the streak grows; the best
streak is kept between games. All texts of the game are Japanese.")
include(CPack)
