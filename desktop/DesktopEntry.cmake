# gerapon_desktop_entry(OUT EXE DIR): writes the desktop entry from its template to OUT, starting
# EXE in DIR. An empty DIR leaves the Path key out (the Debian launcher changes folder itself).
# Used when configuring the package and, for the per-user install, when installing, since only
# then is the folder known.
function(gerapon_desktop_entry out exe dir)
    foreach(value IN ITEMS "${exe}" "${dir}")
        if(value MATCHES "[\n\r\t]")
            message(FATAL_ERROR "A desktop entry cannot name a path holding a line break or tab: "
                                "${value}")
        endif()
    endforeach()

    # Exec is a command line: an argument with anything beyond the plainest characters goes in
    # double quotes, inside which \ " ` $ are escaped. A literal % is written twice.
    set(arg "${exe}")
    if(NOT arg MATCHES "^[-A-Za-z0-9/._+,:=@]+$")
        string(REPLACE "\\" "\\\\" arg "${arg}")
        foreach(special IN ITEMS "\"" "`" "$")
            string(REPLACE "${special}" "\\${special}" arg "${arg}")
        endforeach()
        set(arg "\"${arg}\"")
    endif()
    string(REPLACE "%" "%%" arg "${arg}")
    # Both keys are strings as well, where a backslash is written twice.
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\\" "\\\\" path "${dir}")

    file(READ "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/jp.gerapon.Gerapon.desktop.in" text)
    # The template's notes on its placeholders stay in the template.
    string(REGEX REPLACE "^(#[^\n]*\n)+" "" text "${text}")
    string(REPLACE "@EXEC@" "${arg}" text "${text}")
    if(dir STREQUAL "")
        string(REPLACE "Path=@PATH@\n" "" text "${text}")
    else()
        string(REPLACE "@PATH@" "${path}" text "${text}")
    endif()
    file(WRITE "${out}" "${text}")
endfunction()
