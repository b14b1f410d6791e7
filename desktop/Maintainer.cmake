# gerapon_package_maintainer(OUT SOURCE_DIR): "Name <address>" of whoever builds the package, its
# maintainer: DEBFULLNAME and DEBEMAIL, the variables Debian's own tools read (DEBEMAIL may hold
# "Name <address>" as well), else git's user.name and user.email as seen from SOURCE_DIR. Stops
# with a message saying what to set when either is missing.
function(gerapon_package_maintainer out source_dir)
    set(name "$ENV{DEBFULLNAME}")
    set(email "$ENV{DEBEMAIL}")
    if(email MATCHES "^(.*[^ ]) *<([^<>]*)>$")
        if(name STREQUAL "")
            set(name "${CMAKE_MATCH_1}")
        endif()
        set(email "${CMAKE_MATCH_2}")
    endif()
    foreach(field IN ITEMS name email)
        if("${${field}}" STREQUAL "")
            execute_process(COMMAND git config user.${field}
                WORKING_DIRECTORY "${source_dir}"
                OUTPUT_VARIABLE ${field}
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
        endif()
    endforeach()
    string(STRIP "${name}" name)
    string(STRIP "${email}" email)
    if(name STREQUAL "" OR email STREQUAL "")
        message(FATAL_ERROR
            "The package names whoever builds it as its maintainer, and no name or no e-mail "
            "address was found (name '${name}', address '${email}'). Set DEBFULLNAME and "
            "DEBEMAIL, for example\n"
            "  DEBFULLNAME='Your Name' DEBEMAIL=you@example.org make package\n"
            "or git's user.name and user.email (git config --global user.name ...).")
    endif()
    if(name MATCHES "[<>\n]" OR NOT email MATCHES "^[^ <>@\n]+@[^ <>@\n]+$")
        message(FATAL_ERROR "Not a maintainer Debian accepts: '${name} <${email}>'. Check "
                            "DEBFULLNAME and DEBEMAIL, or git's user.name and user.email.")
    endif()
    set(${out} "${name} <${email}>" PARENT_SCOPE)
endfunction()
