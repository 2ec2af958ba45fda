# Install rules and the Debian package: the program, its launcher entry, its icons, its AppStream
# metadata, its manual page, its README, and the licence and changelog a Debian package carries.
include(GNUInstallDirs)

# The launcher's desktop file id; AppStream wants it reverse-DNS, and a Wayland compositor finds
# the icon through it (app/main.cpp hands it to Qt).
set(sortbild_id io.github.sortbild.sortbild)

set(SORTBILD_MAINTAINER "sortbild maintainers <maintainers@users.noreply.c-seed-7ba1eb43.example>"
    CACHE STRING "Maintainer field of the Debian package")
# The metainfo names the homepage; the package's control and copyright files take it from there.
file(READ ${PROJECT_SOURCE_DIR}/desktop/${sortbild_id}.metainfo.xml sortbild_metainfo)
if(NOT sortbild_metainfo MATCHES "<url type=\"homepage\">([^<]+)</url>")
    message(FATAL_ERROR "desktop/${sortbild_id}.metainfo.xml names no homepage")
endif()
set(sortbild_homepage ${CMAKE_MATCH_1})

install(TARGETS sortbild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compilers' version notes, as Debian's own packages do.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/sortbild\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")

# The launcher entry is written when installing, the only time the prefix is known (cmake
# --install --prefix): see cmake/InstallEntry.cmake.
install(CODE "
    set(sortbild_entry_source \"${PROJECT_SOURCE_DIR}/desktop/${sortbild_id}.desktop\")
    set(sortbild_entry_built \"${PROJECT_BINARY_DIR}/install-entry/${sortbild_id}.desktop\")
    set(sortbild_bindir \"${CMAKE_INSTALL_BINDIR}\")
    set(sortbild_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallEntry.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/${sortbild_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The window's own 32 x 32 image, a large one for launchers, and the scalable drawing, each
# under the launcher's id.
set(sortbild_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild-32.png
    DESTINATION ${sortbild_icons}/32x32/apps RENAME ${sortbild_id}.png)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild-256.png
    DESTINATION ${sortbild_icons}/256x256/apps RENAME ${sortbild_id}.png)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild.svg
    DESTINATION ${sortbild_icons}/scalable/apps RENAME ${sortbild_id}.svg)

# The manual page and the Debian changelog go in compressed, with gzip -9n as Debian wants: the
# highest level, and no name or time stamp, so that the same sources give the same bytes.
set(sortbild_docs ${PROJECT_BINARY_DIR}/package-docs)
set(sortbild_docs_script ${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake)
add_custom_command(OUTPUT ${sortbild_docs}/sortbild.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/sortbild.1
        ${sortbild_docs}/sortbild.1
    COMMAND gzip -9nf ${sortbild_docs}/sortbild.1
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/sortbild.1
    COMMENT "Compressing the manual page"
    VERBATIM)
# The package's version has no Debian revision, so lintian takes it for a native package, whose
# one changelog is changelog.gz in the Debian format: it is made from CHANGELOG.md.
add_custom_command(OUTPUT ${sortbild_docs}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DKIND=changelog -DIN=${PROJECT_SOURCE_DIR}/CHANGELOG.md
        -DOUT=${sortbild_docs}/changelog -DPACKAGE=sortbild -DVERSION=${PROJECT_VERSION}
        -DMAINTAINER=${SORTBILD_MAINTAINER} -P ${sortbild_docs_script}
    COMMAND gzip -9nf ${sortbild_docs}/changelog
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${sortbild_docs_script}
    COMMENT "Writing the Debian changelog from CHANGELOG.md"
    VERBATIM)
add_custom_command(OUTPUT ${sortbild_docs}/copyright
    COMMAND ${CMAKE_COMMAND} -DKIND=copyright -DIN=${PROJECT_SOURCE_DIR}/LICENSE
        -DOUT=${sortbild_docs}/copyright -DPACKAGE=sortbild -DMAINTAINER=${SORTBILD_MAINTAINER}
        -DHOMEPAGE=${sortbild_homepage} -P ${sortbild_docs_script}
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${sortbild_docs_script}
    COMMENT "Writing the Debian copyright file from LICENSE"
    VERBATIM)
# The README, which the manual page names for what it does not say itself (the install without
# a package, the build), compressed as Debian wants documents of over 4 kB.
add_custom_command(OUTPUT ${sortbild_docs}/README.md.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${sortbild_docs}/README.md
    COMMAND gzip -9nf ${sortbild_docs}/README.md
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md
    COMMENT "Compressing the README"
    VERBATIM)
add_custom_target(package-docs
    DEPENDS ${sortbild_docs}/sortbild.1.gz ${sortbild_docs}/changelog.gz ${sortbild_docs}/copyright
        ${sortbild_docs}/README.md.gz)
# Whatever builds the program, if only its target, builds what installing it needs.
add_dependencies(sortbild package-docs)

install(FILES ${sortbild_docs}/sortbild.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${sortbild_docs}/copyright ${sortbild_docs}/changelog.gz
        ${sortbild_docs}/README.md.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Last of all, an install outside a package keeps its list of files in its own prefix, where no
# later install or package of any build can overwrite it: see cmake/InstallList.cmake.
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallList.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sortbild)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${SORTBILD_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows point by point how four sorting procedures work")
# The Debian control file wants the long description in lines of under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A small window that sorts the numbers 1 to N (10 to 650), put in random\n"
    "order, with selection sort, exchange sort, Shell sort or quicksort, and\n"
    "draws every exchange: each value is one yellow point on a dark square,\n"
    "its place across and its value down, so the cloud of an unsorted set\n"
    "settles into a diagonal line while it is sorted. The texts are German.")
set(CPACK_STRIP_FILES ON)
# The package's folders are 0755 whatever the umask of the one who builds it: Debian 13 gives a
# user 002, which would put group-writable folders into the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SORTBILD_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${sortbild_homepage})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt libraries the program links; the platform plugin that opens the
# window is loaded at run time, so no linker sees it and it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
