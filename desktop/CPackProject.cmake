# Read by cpack as it makes the package: the maintainer is whoever builds it (Maintainer.cmake),
# and every time stamp in the archive is the source's date, so one commit gives one package.
if(CPACK_INSTALLED_DIRECTORIES) # only the source generator's configuration names these
    message(FATAL_ERROR "The release tarball is made by `make dist`, from the last commit.")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Maintainer.cmake)
gerapon_package_maintainer(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_GERAPON_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_GERAPON_SOURCE_DATE_EPOCH})
