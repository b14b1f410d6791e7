# Compiles and links everything as Debian builds its own packages: with the flags dpkg-buildflags
# reports (fortified functions, stack protector, format checks, relro, -z now; PIE is the
# compiler's default), asked for at configure time so that they follow Debian's defaults.
# Optimisation and debug information stay with CMAKE_BUILD_TYPE. Paths of the source and build
# folders are mapped away, so the binary does not depend on where it was built. The sanitizer
# and fuzz builds turn this off: fortified functions bypass the sanitizers' interceptors.
option(GERAPON_DEB_BUILDFLAGS "Compile and link with the flags of dpkg-buildflags" ON)
if(NOT GERAPON_DEB_BUILDFLAGS)
    return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
    return()
endif()

# -z now is among Debian's hardening features but not among its defaults: ask for all of them.
# The builder's own DEB_BUILD_MAINT_OPTIONS come last and so have the last word.
set(maint_options "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${maint_options}"
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The path maps below replace dpkg's, which name the current folder and are not quoted.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f[a-z]*-prefix-map=.*)$")
    set(deb_${kind} ${flags})
endforeach()
add_compile_options(${deb_CPPFLAGS} ${deb_CXXFLAGS})
# The build folder may lie inside the source folder; GCC tries the last map given first.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_link_options(${deb_LDFLAGS})
string(JOIN " " shown ${deb_CPPFLAGS} ${deb_CXXFLAGS} ${deb_LDFLAGS})
message(STATUS "Debian's build flags: ${shown}")
