# Copies the shipped data files beside the executable. Best.dat is the player's record, not a
# build product: it is created from the shipped one only when it is missing.
file(MAKE_DIRECTORY "${DST}")
file(GLOB files "${SRC}/*")
foreach(f IN LISTS files)
    get_filename_component(name "${f}" NAME)
    if(name STREQUAL "Best.dat")
        if(NOT EXISTS "${DST}/Best.dat")
            file(COPY_FILE "${f}" "${DST}/Best.dat")
        endif()
    else()
        file(COPY_FILE "${f}" "${DST}/${name}" ONLY_IF_DIFFERENT)
    endif()
endforeach()
