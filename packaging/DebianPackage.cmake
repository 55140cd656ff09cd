# The Debian packages: cpack -G DEB in the build folder (or the target
# `package`) writes three packages under /usr, split as Debian splits a
# program with a library of its own:
#
#   quorvel_<version>_amd64.deb        the programs and everything installed
#                                      without a component (their private
#                                      modules, data, man pages, completion)
#   libdbdvbx1_<version>_amd64.deb     the board library by its SONAME, with
#                                      the string library it links; symbols
#                                      and shlibs files, ldconfig by trigger
#   libdbdvbx-dev_<version>_amd64.deb  headers, the .so links, dbdvbx.pc
#
# Dependencies on system libraries come from dpkg-shlibdeps; quorvel and
# libdbdvbx-dev depend on libdbdvbx1 of the same version.

set(QUORVEL_PACKAGE_MAINTAINER "Quorvel maintainers <maintainers@users.noreply.c-seed-0e27efc6.example>"
    CACHE STRING "Maintainer field of the Debian packages")

# The Debian changelog and copyright, which every package carries in its own
# /usr/share/doc folder.
configure_file(debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
                   COMMAND ${GZIP_EXECUTABLE} -9 -n -c debian/changelog > debian/changelog.gz
                   DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog"
                   WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
add_custom_target(quorvel_debian_changelog ALL DEPENDS debian/changelog.gz)
foreach(package_component "quorvel;Unspecified" "libdbdvbx1;library" "libdbdvbx-dev;development")
  list(GET package_component 0 package)
  list(GET package_component 1 component)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz" debian/copyright
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "${QUORVEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Stripped as dh_strip strips, by DebianStaging.cmake.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/DebianStaging.cmake")
set(CPACK_QUORVEL_STRIP "${CMAKE_STRIP}")
# Only what the install rules name: no tests, no benchmarks.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Quorvel;ALL;/")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")

# One package per install component.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified library development)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_UNSPECIFIED_DEPENDS library)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS library)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME quorvel)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libdbdvbx1)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libdbdvbx-dev)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_SECTION video)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SOURCE quorvel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SOURCE quorvel)

# Each description's first line is its synopsis.
set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "channel list editor for DVB receiver cards
Quorvel edits the program list (the channel list) of a DVB receiver card in
one dialog: open the board, load the list, fetch an entry by its channel
number, edit it, write it back and save the list to a plain text store.
.
The dialog is drawn in a desktop window, full-screen in a terminal, or
headless for scripts. quorvel-store imports, exports and reshapes the list
from the command line (VDR, dvbv5 and zap channel files).")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "program list library for DVB receiver cards
libdbdvbx keeps the program list (the channel list) of a DVB receiver card:
open the board, load the list from its text store, get, set and delete
entries by channel number, and save the list back.
.
This package holds the shared library, which the Quorvel editor uses.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "program list library for DVB receiver cards - development files
libdbdvbx keeps the program list (the channel list) of a DVB receiver card:
open the board, load the list from its text store, get, set and delete
entries by channel number, and save the list back.
.
This package holds the headers and the pkg-config file (dbdvbx) for
building programs against the library.")

# Dependencies by dpkg-shlibdeps: CPack's for the programs, and
# DebianStaging.cmake's for the board library (see there why). The
# programs' libdbdvbx.so.1 and libqvbase.so.1 are in libdbdvbx1, not beside
# them: dpkg-shlibdeps finds them in the build tree, and the dependency on
# libdbdvbx1 is the component's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
set(CPACK_QUORVEL_LIBRARY_COMPONENT library)
set(CPACK_QUORVEL_LIBRARY_COMPONENT_UPPER LIBRARY)
get_target_property(string_library_soversion qvbase SOVERSION)
set(CPACK_QUORVEL_PRIVATE_SHLIBS "libqvbase ${string_library_soversion}")
get_target_property(board_library_dir dbdvbx BINARY_DIR)
get_target_property(string_library_dir qvbase BINARY_DIR)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${board_library_dir}" "${string_library_dir}")

# The board library's control files, written as Debian's tools would:
# symbols (checked against the library by tests/packaging), shlibs, and
# the trigger that runs ldconfig instead of maintainer scripts.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/libdbdvbx1/shlibs"
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/libdbdvbx1/symbols"
    "${CMAKE_CURRENT_SOURCE_DIR}/debian/libdbdvbx1/triggers")
include(CPack)
