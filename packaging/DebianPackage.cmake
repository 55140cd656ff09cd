# The Debian package: cpack -G DEB in the build folder (or the target
# `package`) writes quorvel_<version>_amd64.deb with everything that
# `cmake --install` installs, under /usr. Its dependencies come from
# dpkg-shlibdeps; the private string library is found through the RPATHs.

set(QUORVEL_PACKAGE_MAINTAINER "Quorvel maintainers <maintainers@users.noreply.c-seed-0e27efc6.example>"
    CACHE STRING "Maintainer field of the Debian package")

# The Debian changelog and copyright, which every package carries.
configure_file(debian/changelog.in debian/changelog @ONLY)
add_custom_command(OUTPUT debian/changelog.gz
                   COMMAND ${GZIP_EXECUTABLE} -9 -n -c debian/changelog > debian/changelog.gz
                   DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog"
                   WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
add_custom_target(quorvel_debian_changelog ALL DEPENDS debian/changelog.gz)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz" debian/copyright
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvel")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_CONTACT "${QUORVEL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "channel list editor for DVB receiver cards")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvel edits the program list (the channel list) of a DVB receiver card in
one dialog: open the board, load the list, fetch an entry by its channel
number, edit it, write it back and save the list to a plain text store.
.
The dialog is drawn in a desktop window, full-screen in a terminal, or
headless for scripts. The package also holds the board library
libdbdvbx.so.1 with its headers and pkg-config file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_INSTALL_PREFIX}/${QUORVEL_PRIVATE_LIBDIR}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# The board library is public: ldconfig runs through its trigger.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_SOURCE_DIR}/debian/triggers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Only what the install rules name: no tests, no benchmarks.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Quorvel;ALL;/")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
