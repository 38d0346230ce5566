# Install rules, the CMake package (find_package(battleai)) and the Debian
# packages of CPack (cmake --build <build> --target package):
#   libbattleai-dev  the library, its headers and the CMake package; with the
#                    engine when BATTLEAI_BUILD_ENGINE is on
#   battleai         the command-line program (BATTLEAI_BUILD_APPS)
include(CMakePackageConfigHelpers)
set(BATTLEAI_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/battleai)

# The engine joins the package when it is built: battleai::engine, its
# headers, and the find module of its xxHash beside the package file.
set(BATTLEAI_EXPORTED battleai)
set(BATTLEAI_HEADER_EXCLUDE)
if(BATTLEAI_BUILD_ENGINE)
  list(APPEND BATTLEAI_EXPORTED battleai_engine)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/FindxxHash.cmake DESTINATION ${BATTLEAI_CMAKE_DIR}
          COMPONENT dev)
else()
  set(BATTLEAI_HEADER_EXCLUDE PATTERN engine EXCLUDE)
endif()
set(BATTLEAI_PACKAGE_ENGINE ${BATTLEAI_BUILD_ENGINE})
install(TARGETS ${BATTLEAI_EXPORTED} EXPORT battleaiTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/battleai
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.h" ${BATTLEAI_HEADER_EXCLUDE})
install(EXPORT battleaiTargets NAMESPACE battleai:: DESTINATION ${BATTLEAI_CMAKE_DIR}
        COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/battleaiConfig.cmake.in
  ${PROJECT_BINARY_DIR}/battleaiConfig.cmake
  INSTALL_DESTINATION ${BATTLEAI_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/battleaiConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/battleaiConfig.cmake
              ${PROJECT_BINARY_DIR}/battleaiConfigVersion.cmake
        DESTINATION ${BATTLEAI_CMAKE_DIR} COMPONENT dev)
set(BATTLEAI_COMPONENTS dev)
if(BATTLEAI_BUILD_APPS)
  install(TARGETS battleai_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  list(APPEND BATTLEAI_COMPONENTS program)
endif()

# Debian packages, one per component.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME battleai)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "battleai")
set(CPACK_PACKAGE_CONTACT "battleai developers <battleai@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Battle-logic layer of a real-time team battle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL ${BATTLEAI_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libbattleai-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The static library needs simdjson (and the engine xxHash) at link time.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsimdjson-dev")
if(BATTLEAI_BUILD_ENGINE)
  string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", libxxhash-dev")
endif()
set(CPACK_COMPONENT_DEV_DESCRIPTION
    "battleai static library, headers and CMake package (find_package(battleai))")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME battleai)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "battleai command line: check, simulate, batch, merge, verify, report")
include(CPack)
