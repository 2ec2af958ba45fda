# Install rules and the Debian package: the program, its launcher entry and its icons.
include(GNUInstallDirs)

install(TARGETS sortbild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/sortbild.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The window's own 32 x 32 image, a large one for launchers, and the scalable drawing.
set(sortbild_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild-32.png
    DESTINATION ${sortbild_icons}/32x32/apps RENAME sortbild.png)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild-256.png
    DESTINATION ${sortbild_icons}/256x256/apps RENAME sortbild.png)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/sortbild.svg
    DESTINATION ${sortbild_icons}/scalable/apps)

set(SORTBILD_MAINTAINER "sortbild maintainers <maintainers@users.noreply.c-seed-7ba1eb43.example>"
    CACHE STRING "Maintainer field of the Debian package")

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

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SORTBILD_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt libraries the program links; the platform plugin that opens the
# window is loaded at run time, so no linker sees it and it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/\\\\.cache/")

include(CPack)
