# Keeps the list of the files an install put in place inside that install's own prefix, as
# PREFIX/share/sortbild/install_manifest.txt, which scripts/uninstall-local reads.
# Run by cmake --install as the last install rule, when CMAKE_INSTALL_MANIFEST_FILES holds every
# file installed before it.
#
# CMake's own install_manifest.txt lies in the build folder, and every later install or cpack of
# that folder writes it anew: a removal that read it after a package was made took the package's
# /usr paths for its own. A staged install (DESTDIR, as CPack makes the package with) keeps no
# list: the package manager that takes its files over keeps its own.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(list_file "${CMAKE_INSTALL_PREFIX}/share/sortbild/install_manifest.txt")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${list_file}")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
string(REPLACE ";" "\n" lines "${CMAKE_INSTALL_MANIFEST_FILES}")
message(STATUS "Installing: ${list_file}")
file(WRITE "${list_file}" "${lines}\n")
