# The Debian package: `cpack -G DEB` in a build folder.
set(CPACK_PACKAGE_NAME ledgerwick)
set(CPACK_PACKAGE_VENDOR "Brindlecote, Inc.")
set(CPACK_PACKAGE_CONTACT "Ledgerwick maintainers <ledgerwick@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop accounting for small businesses")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Depends: the packages of the shared libraries the programs link (Qt 6, SQLite, pugixml,
# libcurl, zlib, libjpeg, libsodium, chmlib, libxml2), found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
