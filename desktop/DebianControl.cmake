# gerapon_debian_control(CONTROL): takes for `make package`'s cpack what debian/control says of
# the binary package, so that the two packages say the same: its section and priority, the
# dependencies it names by hand (the fonts the forms' families are mapped to by name, which no
# scan of the binary finds), what it recommends, and its description.
function(gerapon_debian_control control)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${control})
    file(READ ${control} text)
    # Fields run on over lines that start with a space; a blank line ends a paragraph.
    string(REGEX REPLACE "\n[ \t]+" "\n+" text "${text}")
    string(REPLACE ";" "\\;" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(field "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z-]+):[ ]*(.*)$")
            set(field ${CMAKE_MATCH_1})
            set(value_${field} "${CMAKE_MATCH_2}")
        elseif(line MATCHES "^\\+(.*)$" AND field)
            string(APPEND value_${field} "\n${CMAKE_MATCH_1}")
        endif()
    endforeach()

    foreach(name IN ITEMS Section Priority Depends Recommends Description)
        if(NOT DEFINED value_${name})
            message(FATAL_ERROR "${control}: no ${name} field")
        endif()
    endforeach()
    # Relations: one line each in the file, substitutions (${shlibs:Depends}) left to cpack's scan.
    foreach(name IN ITEMS Depends Recommends)
        string(REGEX REPLACE "\\$\\{[^}]*\\},?" "" relations "${value_${name}}")
        string(REGEX REPLACE "[ \n]+" " " relations "${relations}")
        string(REGEX REPLACE "^[ ,]+|[ ,]+$" "" relations "${relations}")
        set(value_${name} "${relations}")
    endforeach()
    string(REGEX REPLACE "^\n" "" description "${value_Description}")
    string(REGEX REPLACE "\n\\.(\n|$)" "\n\n" description "${description}")

    set(CPACK_DEBIAN_PACKAGE_SECTION "${value_Section}" PARENT_SCOPE)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY "${value_Priority}" PARENT_SCOPE)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${value_Depends}" PARENT_SCOPE)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${value_Recommends}" PARENT_SCOPE)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${description}" PARENT_SCOPE)
endfunction()
