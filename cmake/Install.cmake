# What `cmake --install` puts where, and the Debian package made from it (`cpack -G DEB`, see
# scripts/build-deb.sh). The program finds its data relative to its own folder (bin/ →
# ../share/kelvane), so the installation works wherever it is put or moved.
#
#   bin/kelvane, bin/kelvane-cli
#   share/kelvane/          help, sample regattas (Beisp-Daten), default database lists,
#                           field-map templates
#   share/applications/     menu entry;  share/icons/hicolor/  icon;  share/mime/packages/  .r47

include(GNUInstallDirs)
set(KELVANE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/kelvane)
# Folders made by the install are readable for everyone, whatever the umask of the one building.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kelvane kelvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Kelvane47Hilfe.html DESTINATION ${KELVANE_DATA_DESTINATION})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${KELVANE_DATA_DESTINATION})
# The samples as built: the saved files of each group and its exchange file, never the working
# files or locks of a sample someone has open in the build folder.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Beisp-Daten DESTINATION ${KELVANE_DATA_DESTINATION}
        FILES_MATCHING PATTERN "*.[rRkKsSeEwWcC]47" PATTERN "*.csv")

install(FILES ${PROJECT_SOURCE_DIR}/desktop/kelvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/kelvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kelvane.xml)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/kelvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/icons/${size}x${size}/kelvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package. The libraries come from dpkg-shlibdeps; the Qt platform plugins, the
# printed lists' font and Qt's German texts are not linked, so they are named here. The menu,
# icon and MIME caches are refreshed by the triggers of their Debian packages.
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR "Kelvane")
set(CPACK_PACKAGE_CONTACT "Kelvane <kelvane@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Race office of a sailing regatta: entries, results, scoring, lists")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvane runs the race office of a sailing or windsurfing regatta from the first entry to the final results: classes, entries, results, scoring and printed lists. The user interface is German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)
