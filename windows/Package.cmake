# The Windows build's own: the executable's resources, and the zip for players
# (build-windows/gerapon-VERSION-win64.zip, `make windows`): the game's folder as a player unpacks
# it, gerapon.exe beside its data files (it looks them up in the folder it is started from), the
# DLLs it needs and nothing else, and the licences of what it is made of.

# The icon and the version (gerapon.rc.in).
set(icon ${CMAKE_SOURCE_DIR}/forms/images/gerapon.ico)
string(REPLACE "." "," version_numbers "${PROJECT_VERSION}.0.0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/gerapon.rc.in ${CMAKE_BINARY_DIR}/gerapon.rc @ONLY)
target_sources(gerapon PRIVATE ${CMAKE_BINARY_DIR}/gerapon.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/gerapon.rc APPEND PROPERTY OBJECT_DEPENDS ${icon})

# Where the DLLs are found: Qt's, and the compiler's run-time libraries (the C++ library, its
# exceptions, the threads), which Qt's DLLs need as well.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
set(dll_dirs ${qt_bin})
foreach(runtime IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(found_dir "${found}" DIRECTORY)
    list(APPEND dll_dirs ${found_dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)

set(name gerapon-${PROJECT_VERSION}-win64)
set(component windows)
file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
install(TARGETS gerapon RUNTIME DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
# The pictures, Readme.txt (Shift-JIS, CR LF) and the first Best.dat, as they are.
install(FILES ${data_files} DESTINATION . COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
        COMPONENT ${component} EXCLUDE_FROM_ALL)
# Qt's own files: where it looks for them, its platform plugin, its texts in Japanese.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION . COMPONENT ${component}
        EXCLUDE_FROM_ALL)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms
        COMPONENT ${component} EXCLUDE_FROM_ALL)
find_file(GERAPON_QT_JAPANESE qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${GERAPON_QT_JAPANESE} DESTINATION translations COMPONENT ${component} EXCLUDE_FROM_ALL)
# The fonts the forms' families are mapped to (platform/widgets/Fonts), which Windows has not:
# the same as Debian's, found as the Linux build finds them.
set(GERAPON_WINDOWS_FONTS)
foreach(font IN ITEMS opentype/ipafont-gothic/ipagp.ttf opentype/mplus/Mplus1-Black.otf)
    find_file(font_file ${font} PATHS /usr/share/fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
              REQUIRED)
    list(APPEND GERAPON_WINDOWS_FONTS ${font_file})
    unset(font_file CACHE)
endforeach()
install(FILES ${GERAPON_WINDOWS_FONTS} DESTINATION fonts COMPONENT ${component} EXCLUDE_FROM_ALL)
# The DLLs the executable and the plugin load, found by what they import (RuntimeDlls.cmake).
install(CODE "set(gerapon_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
set(gerapon_programs \"\${gerapon_folder}/gerapon.exe;\${gerapon_folder}/platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>\")
set(gerapon_dll_dirs \"${dll_dirs}\")
set(gerapon_objdump \"${CMAKE_OBJDUMP}\")
set(gerapon_strip \"${CMAKE_STRIP}\")"
        COMPONENT ${component} EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RuntimeDlls.cmake COMPONENT ${component}
        EXCLUDE_FROM_ALL)
# What the DLLs are under: Qt (LGPL 3, with where its source is), the compiler's run-time
# libraries (GPL 3 with the GCC run-time exception), winpthreads (MIT).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ThirdParty.txt DESTINATION licences
        COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3
        DESTINATION licences COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences
        RENAME copyright-gcc COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences
        RENAME copyright-mingw-w64 COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/doc/qt6-base-dev/copyright DESTINATION licences
        RENAME copyright-qt6-base COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/doc/fonts-ipafont-gothic/copyright DESTINATION licences
        RENAME copyright-fonts-ipafont COMPONENT ${component} EXCLUDE_FROM_ALL)
install(FILES /usr/share/doc/fonts-mplus/copyright DESTINATION licences
        RENAME copyright-fonts-mplus COMPONENT ${component} EXCLUDE_FROM_ALL)

# The zip: the folder installed, stripped, under a name of its own, each file dated at the
# source's date (cmake/SourceDate.cmake), so that one commit gives the same zip.
set(stage ${CMAKE_BINARY_DIR}/windows-stage)
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${GERAPON_SOURCE_DATE_EPOCH})
string(TIMESTAMP source_date "%Y-%m-%d %H:%M:%S UTC" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
add_custom_target(windows-zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component ${component}
            --prefix ${stage}/${name} --strip
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${name}.zip --format=zip
            "--mtime=${source_date}" ${name}
    COMMAND ${CMAKE_COMMAND} -E echo "The zip for players is ${CMAKE_BINARY_DIR}/${name}.zip"
    DEPENDS gerapon
    VERBATIM)

# The installer for players (gerapon.nsi): the same folder, installed for the user who runs it
# without administrator rights, build-windows/gerapon-VERSION-win64-setup.exe.
find_program(GERAPON_MAKENSIS makensis NO_CMAKE_FIND_ROOT_PATH)
if(GERAPON_MAKENSIS)
    add_custom_target(windows-installer
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage}/${name} -DVERSION=${PROJECT_VERSION}
                -DOUTFILE=${CMAKE_BINARY_DIR}/${name}-setup.exe -DICON=${icon}
                -DNSI=${CMAKE_CURRENT_LIST_DIR}/gerapon.nsi -DMAKENSIS=${GERAPON_MAKENSIS}
                -DWORK=${CMAKE_BINARY_DIR}/installer
                -P ${CMAKE_CURRENT_LIST_DIR}/Installer.cmake
        DEPENDS windows-zip
        VERBATIM)
else()
    add_custom_target(windows-installer
        COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing: scripts/install-deps --windows"
        COMMAND ${CMAKE_COMMAND} -E false
        VERBATIM)
endif()
