# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the -posix compilers: C++ threads
# on winpthreads), against the Qt scripts/build-qt-windows builds. Qt's own cross-build uses this
# file too, before that Qt exists.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake
# The Qt is GERAPON_QT_WINDOWS (a CMake or environment variable), else where the script keeps it.
# Programs built here run under Wine (scripts/wine-run): CTest runs the tests through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GERAPON_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GERAPON_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GERAPON_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${GERAPON_TARGET}-windres)
set(PKG_CONFIG_EXECUTABLE ${GERAPON_TARGET}-pkg-config CACHE FILEPATH "")

# Libraries, headers and packages only from the Windows side: never the machine's own Linux
# ones. Programs run here (Qt's moc, rcc, uic) come from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${GERAPON_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's Qt tools, the same version as the cross-built Qt.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Read once per CMake run (this file is read again for every compile check): the environment
# carries it on.
if(NOT GERAPON_QT_WINDOWS)
    if(NOT DEFINED ENV{GERAPON_QT_WINDOWS})
        execute_process(
            COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-windows --path
            OUTPUT_VARIABLE qt_cache OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        set(ENV{GERAPON_QT_WINDOWS} "${qt_cache}")
    endif()
    set(GERAPON_QT_WINDOWS "$ENV{GERAPON_QT_WINDOWS}")
endif()
if(EXISTS ${GERAPON_QT_WINDOWS}/gerapon-qt-build.txt)
    list(APPEND CMAKE_FIND_ROOT_PATH ${GERAPON_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${GERAPON_QT_WINDOWS})
endif()

# Cross-built programs (the tests) run under wine64, with the Qt and mingw runtime DLLs found.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
