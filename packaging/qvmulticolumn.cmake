# QvMultiColumn: the shared library, its headers, the CMake package
# (find_package(QvMultiColumn) -> QvMultiColumn::QvMultiColumn), the
# pkg-config file and the Qt Designer plugin.
include(CMakePackageConfigHelpers)

get_target_property(QV_VERSION QvMultiColumn VERSION)
set(QV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QvMultiColumn)
set(QV_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/QvMultiColumn)

install(TARGETS QvMultiColumn EXPORT QvMultiColumnTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Headers: <QvMultiColumn/QvComboBox.h>, ..., the export header
# <QvMultiColumn/qvmulticolumn_export.h> and, for persistence, late-bound
# access and registration, <QvMultiColumn/automation/FilePropertyBag.h>, ...
# Each layer keeps its public headers in its own include folder
# (controls/include, controls/automation/include); the headers of src/ and
# of automation/ itself are internal and stay out.
foreach(dir ${PROJECT_SOURCE_DIR}/controls/include/QvMultiColumn/
            ${PROJECT_SOURCE_DIR}/controls/automation/include/QvMultiColumn/)
  install(DIRECTORY ${dir} DESTINATION ${QV_INCLUDE_DIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${QV_EXPORT_INCLUDE_DIR}/QvMultiColumn/qvmulticolumn_export.h
  DESTINATION ${QV_INCLUDE_DIR} COMPONENT dev)

# CMake package: the exported target, a config that finds Qt for the user,
# and a version file (same major version is compatible, as the SONAME says).
install(EXPORT QvMultiColumnTargets NAMESPACE QvMultiColumn::
  DESTINATION ${QV_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_SOURCE_DIR}/QvMultiColumnConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumnConfig.cmake
  INSTALL_DESTINATION ${QV_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumnConfigVersion.cmake
  VERSION ${QV_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumnConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumnConfigVersion.cmake
  DESTINATION ${QV_CMAKE_DIR} COMPONENT dev)

# pkg-config: paths relative to the .pc file, so the tree works wherever
# `cmake --install --prefix` puts it.
set(QV_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QV_PC_TO_PREFIX /prefix/${QV_PKGCONFIG_DIR} /prefix)
string(REGEX REPLACE "/$" "" QV_PC_TO_PREFIX "${QV_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/QvMultiColumn.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumn.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QvMultiColumn.pc
  DESTINATION ${QV_PKGCONFIG_DIR} COMPONENT dev)

# The Designer plugin goes to Qt's plugin folder taken relative to Qt's
# prefix (lib/x86_64-linux-gnu/qt6/plugins/designer on Debian), and finds
# the library through a relative RUNPATH.
if(TARGET qvmulticolumn_designer)
  find_program(VELMORA_QTPATHS NAMES qtpaths6 qtpaths HINTS /usr/lib/qt6/bin)
  set(qt_plugins lib/qt6/plugins)
  if(VELMORA_QTPATHS)
    execute_process(COMMAND ${VELMORA_QTPATHS} --query QT_INSTALL_PREFIX
      OUTPUT_VARIABLE qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${VELMORA_QTPATHS} --query QT_INSTALL_PLUGINS
      OUTPUT_VARIABLE qt_plugins_abs OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(qt_prefix AND qt_plugins_abs)
      file(RELATIVE_PATH qt_plugins ${qt_prefix} ${qt_plugins_abs})
    endif()
  endif()
  set(VELMORA_INSTALL_DESIGNER_PLUGINDIR ${qt_plugins}/designer CACHE STRING
    "Where the Qt Designer plugin of QvMultiColumn is installed, relative to the prefix")
  file(RELATIVE_PATH plugin_to_lib /prefix/${VELMORA_INSTALL_DESIGNER_PLUGINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(qvmulticolumn_designer PROPERTIES INSTALL_RPATH "$ORIGIN/${plugin_to_lib}")
  install(TARGETS qvmulticolumn_designer
    LIBRARY DESTINATION ${VELMORA_INSTALL_DESIGNER_PLUGINDIR} COMPONENT dev)
endif()
