# Installs beside the game the DLLs that gerapon_programs import, found in gerapon_dll_dirs, and
# those they import in turn; a DLL found in none of them is the system's and stays out. Run at
# install time (Package.cmake sets the variables); gerapon_objdump reads the imports, and an
# install with --strip strips them with gerapon_strip.
set(wanted ${gerapon_programs})
set(seen)
while(wanted)
    list(POP_FRONT wanted file)
    execute_process(COMMAND ${gerapon_objdump} -p ${file} OUTPUT_VARIABLE dump
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    foreach(import IN LISTS imports)
        string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
        string(TOLOWER "${dll}" key)
        list(FIND seen ${key} found)
        if(found GREATER -1)
            continue()
        endif()
        list(APPEND seen ${key})
        find_file(found_${key} ${dll} PATHS ${gerapon_dll_dirs} NO_DEFAULT_PATH
                  NO_CMAKE_FIND_ROOT_PATH)
        if(found_${key})
            file(INSTALL ${found_${key}} DESTINATION ${CMAKE_INSTALL_PREFIX})
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND ${gerapon_strip} --strip-unneeded
                                        $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dll}
                                COMMAND_ERROR_IS_FATAL ANY)
            endif()
            list(APPEND wanted ${found_${key}})
        endif()
    endforeach()
endwhile()
