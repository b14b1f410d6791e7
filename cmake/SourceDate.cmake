# The source's date: the last commit's (in a release tarball, the commit's it was made from), or
# SOURCE_DATE_EPOCH when set. It dates everything the build stamps with a time (the resources
# built into the program, the release in the metainfo, the package's files and changelog), so
# that one commit gives one program and one package.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(GERAPON_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git log -1 --format=%ct
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE GERAPON_SOURCE_DATE_EPOCH
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    # A new commit is a new date: configure again when HEAD moves.
    execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE head_log
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    if(EXISTS "${head_log}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    endif()
endif()
if(GERAPON_SOURCE_DATE_EPOCH STREQUAL "")
    # The release tarball (make dist) has the commit's date written into this file.
    file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/SourceDate.txt GERAPON_SOURCE_DATE_EPOCH
         LIMIT_COUNT 1 REGEX "^[0-9]+$")
endif()
if(GERAPON_SOURCE_DATE_EPOCH STREQUAL "")
    string(TIMESTAMP GERAPON_SOURCE_DATE_EPOCH %s UTC)
    message(STATUS "Neither a git checkout nor SOURCE_DATE_EPOCH: the build is dated now")
elseif(NOT GERAPON_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: "
                        "${GERAPON_SOURCE_DATE_EPOCH}")
endif()
