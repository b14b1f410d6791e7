# Run when the package's files are installed: writes its changelog into the package, signed by
# the package's maintainer (Maintainer.cmake) and dated at the source's date, compressed as
# Debian wants it (at most, without a time stamp). Needs GERAPON_SOURCE_DIR,
# GERAPON_SOURCE_DATE_EPOCH and PROJECT_VERSION.
include(${CMAKE_CURRENT_LIST_DIR}/Maintainer.cmake)
gerapon_package_maintainer(MAINTAINER "${GERAPON_SOURCE_DIR}")
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${GERAPON_SOURCE_DATE_EPOCH})
string(TIMESTAMP DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

set(docdir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/doc/gerapon")
message(STATUS "Installing: ${docdir}/changelog.Debian.gz")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${docdir}/changelog.Debian @ONLY)
execute_process(COMMAND gzip -9 -n -f ${docdir}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD ${docdir}/changelog.Debian.gz PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
