# Run by cpack once it has installed the components into their staging
# folders, before it packs them (CPACK_PRE_BUILD_SCRIPTS):
#
# 1. It strips the ELF files as dh_strip does: the symbol table, and the
#    .comment and .note sections (shared libraries keep the symbols that
#    relocation needs).
# 2. It finds libdbdvbx1's dependencies with dpkg-shlibdeps. CPack's own
#    search (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would add a postinst and a
#    postrm that only call ldconfig, which the package's trigger does; and a
#    postrm keeps a removed package in state rc until it is purged.

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(strip_options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND strip_options --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_QUORVEL_STRIP}" ${strip_options} "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip ${file}: ${result}")
  endif()
endforeach()

# dpkg-shlibdeps wants a debian/control beside it and a DEBIAN folder at the
# package's root (there it resolves the board library's $ORIGIN RPATH). The
# string library is in the same package: shlibs.local says it needs no
# dependency.
set(library_root "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_QUORVEL_LIBRARY_COMPONENT}")
file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${library_root}" "${library_root}/*.so.*")
set(library_files "")
foreach(file IN LISTS found)
  if(NOT IS_SYMLINK "${library_root}/${file}")
    list(APPEND library_files "./${file}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${library_root}/debian" "${library_root}/DEBIAN")
file(WRITE "${library_root}/debian/control" "")
file(WRITE "${library_root}/debian/shlibs.local" "${CPACK_QUORVEL_PRIVATE_SHLIBS}\n")
execute_process(COMMAND dpkg-shlibdeps -O ${library_files}
                WORKING_DIRECTORY "${library_root}"
                OUTPUT_VARIABLE substvars
                ERROR_VARIABLE errors
                RESULT_VARIABLE result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${library_root}/debian" "${library_root}/DEBIAN")
if(NOT result EQUAL 0 OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps for ${library_files}: ${errors}")
endif()
set(CPACK_DEBIAN_${CPACK_QUORVEL_LIBRARY_COMPONENT_UPPER}_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
message(STATUS "libdbdvbx1 depends on ${CMAKE_MATCH_1}")
