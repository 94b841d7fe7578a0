# Debian packages (scripts/package.sh runs cpack in a build configured for
# the prefix /usr), one per install component:
#   velmora               the converter programs, the importer and the report
#                         engine, their man pages and the documentation
#   libqvmulticolumn2     libQvMultiColumn.so.2
#   libqvmulticolumn-dev  headers, libQvMultiColumn.so, CMake package,
#                         pkg-config file and the Qt Designer plugin
# Dependencies on shared libraries come from the binaries through
# dpkg-shlibdeps; the hand-written ones are what no binary links: the ODBC
# driver manager's configuration and the SQLite driver the converter loads
# at run time, and Qt's development files the CMake package finds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
# Debian's first description line is this summary for every package.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Velmora: Access report converter and QvMultiColumn list controls")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL converter runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Shipped binaries are stripped, as Debian packages are.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# dpkg-shlibdeps looks for libQvMultiColumn.so.2 (used by the Designer
# plugin) in the build tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/controls)

set(CPACK_DEBIAN_CONVERTER_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_CONVERTER_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CONVERTER_PACKAGE_DEPENDS "unixodbc, libsqliteodbc")
set(CPACK_DEBIAN_CONVERTER_DESCRIPTION
  "The converter programs: velmora85, velmora9 and velmora11 convert Access report layouts (.lyt) into report files (.rpt) through ODBC; velmora-import turns Access report exports (SaveAsText) into layouts; velmora-render runs converted reports; velmora-migrate moves an Access database's tables into SQLite or an ODBC data source.")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqvmulticolumn2)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "The QvMultiColumn library: QvComboBox and QvListBox, multi-column combo and list boxes for Qt 6 Widgets, with property bags, a type library and late-bound access.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libqvmulticolumn-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "qt6-base-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "Development files of the QvMultiColumn library: headers, the CMake package (find_package(QvMultiColumn)), the pkg-config file and the Qt Designer plugin.")

include(CPack)
cpack_add_component(converter DISPLAY_NAME "Converter programs")
cpack_add_component(runtime DISPLAY_NAME "QvMultiColumn library")
cpack_add_component(dev DISPLAY_NAME "QvMultiColumn development files" DEPENDS runtime)
