# Installation layout and the Debian package (scripts/package.sh builds it): the programs in
# bin, the plug-in in lib/desossa (where the host looks for it from its bin folder), the schema
# changes and the demo data in share/desossa (where desossa-db and desossa-demo look for them).
install(TARGETS desossa-host desossa-db desossa-scale-sim desossa-reader-sim RUNTIME DESTINATION bin)
install(PROGRAMS scripts/desossa-demo DESTINATION bin)
install(TARGETS desossa LIBRARY DESTINATION lib/desossa)
install(DIRECTORY server/schema server/demo DESTINATION share/desossa FILES_MATCHING PATTERN "*.sql"
        PATTERN "*.steps")
install(FILES README.md DESTINATION share/doc/desossa)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME desossa)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Deboning production-entry workstation module, host and database tool")
set(CPACK_PACKAGE_DESCRIPTION "The deboning production-entry module (libdesossa.so) with its stand-in host, \
the database tool desossa-db that installs and upgrades its server objects, the scale and reader \
simulators and the demo (desossa-demo).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Desossa team <desossa@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link come from dpkg-shlibdeps; the demo also needs the tools below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "postgresql-client, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql, qt6-translations-l10n")
include(CPack)
