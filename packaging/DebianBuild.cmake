# What a build needs to be packaged as Debian packages its own, set before
# any target: the libraries' folder and the hardening flags. Included by the
# top-level CMakeLists.txt in place of GNUInstallDirs.

# Debian keeps public libraries in the multiarch folder (lib/x86_64-linux-gnu),
# under /usr as under /usr/local, and its pkg-config and ld.so look there.
# GNUInstallDirs chooses it for the prefix /usr only; here it is the default
# for any prefix on such a system, so that the package (made by CPack from
# whatever prefix the build was configured with) follows it too. A libdir
# given on the first configure (-DCMAKE_INSTALL_LIBDIR=lib) is kept; a plain
# "lib" cached by an older configure is moved over once.
if(CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version AND NOT DEFINED QUORVEL_MULTIARCH_LIBDIR)
  set(multiarch_libdir "lib/${CMAKE_LIBRARY_ARCHITECTURE}")
  get_property(libdir_type CACHE CMAKE_INSTALL_LIBDIR PROPERTY TYPE)
  if(NOT DEFINED CMAKE_INSTALL_LIBDIR OR (libdir_type STREQUAL "PATH" AND CMAKE_INSTALL_LIBDIR STREQUAL "lib"))
    set(CMAKE_INSTALL_LIBDIR "${multiarch_libdir}" CACHE PATH "Object code libraries (LIBDIR)" FORCE)
  endif()
  set(QUORVEL_MULTIARCH_LIBDIR "${multiarch_libdir}" CACHE INTERNAL "The multiarch libdir was chosen")
endif()
include(GNUInstallDirs)

# Debian's hardening flags (dpkg-buildflags with hardening=+all, less PIE,
# which CMAKE_POSITION_INDEPENDENT_CODE gives already): a stack protector,
# fortified libc calls where the build optimises (glibc refuses them at -O0),
# and a read-only GOT bound at start. The sanitizer and fuzz builds bring
# their own instrumentation and go without.
option(QUORVEL_HARDENING "Build with Debian's hardening flags (not with QUORVEL_SANITIZE or QUORVEL_FUZZ)" ON)
if(QUORVEL_HARDENING AND NOT QUORVEL_SANITIZE AND NOT QUORVEL_FUZZ)
  add_compile_options(-fstack-protector-strong
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()
