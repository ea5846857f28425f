# Version, installation and the Debian package ----------------------------------------------------
# The one version is the project's VERSION; the commit is read at build time (cmake/BuildCommit.cmake).
include(GNUInstallDirs)

set(SP_BUILD_COMMIT_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildCommit.cpp)
add_custom_target(sp_build_commit
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${SP_BUILD_COMMIT_SOURCE}
    -P ${CMAKE_SOURCE_DIR}/cmake/BuildCommit.cmake
  BYPRODUCTS ${SP_BUILD_COMMIT_SOURCE}
  COMMENT "Reading the build's commit" VERBATIM)
target_sources(sp_app PRIVATE ${SP_BUILD_COMMIT_SOURCE})
add_dependencies(sp_app sp_build_commit)

# The installed program finds its resources at ../share/splashpark/resources from its own folder.
set(SP_DESKTOP_ID park.splash.SplashPark)
install(TARGETS splashpark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules sit in lib/splashpark beside bin/, where the program looks for them.
install(TARGETS ${SP_MODULES} LIBRARY DESTINATION lib/splashpark)
install(DIRECTORY resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/splashpark/resources)
install(FILES desktop/${SP_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(desktop/${SP_DESKTOP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${SP_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${SP_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES desktop/icons/${size}x${size}/splashpark.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Draws desktop/icons/<N>x<N>/splashpark.png: cmake --build --preset debug --target make_icon, then
# run build/debug/make_icon desktop/icons.
if(SP_BUILD_SDL)
  add_executable(make_icon EXCLUDE_FROM_ALL tools/make_icon.cpp)
  target_link_libraries(make_icon PRIVATE PkgConfig::SP_SDL)
endif()

# `make package` (or cpack in the build folder) writes splashpark_<version>_<arch>.deb. The shared
# libraries it links come from dpkg-shlibdeps; the fonts it looks up through fontconfig are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME splashpark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Splash Park developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Idle water-park management game")
set(CPACK_PACKAGE_DESCRIPTION "Visitors queue at ticket windows, ride a chair lift, slide down on rings,\nsplash into the pool and pay gold; the park keeps earning while the game is closed.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Splash Park developers <splashpark@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, fonts-noto-color-emoji")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(SP_BUILD_TESTS)
  add_test(NAME Packaging.Install COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test -DWITH_DESKTOP=${SP_BUILD_SDL} -P ${CMAKE_SOURCE_DIR}/tests/packaging/InstallTest.cmake)
  add_test(NAME Packaging.DebianPackage COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DVERSION=${PROJECT_VERSION} -DWITH_DESKTOP=${SP_BUILD_SDL} -P ${CMAKE_SOURCE_DIR}/tests/packaging/PackageTest.cmake)
  # scripts/deps.sh installs both validators; a machine without them skips these two.
  find_program(SP_DESKTOP_FILE_VALIDATE desktop-file-validate)
  find_program(SP_APPSTREAMCLI appstreamcli)
  foreach(check "DesktopEntry|SP_DESKTOP_FILE_VALIDATE|${CMAKE_SOURCE_DIR}/desktop/${SP_DESKTOP_ID}.desktop"
      "Metainfo|SP_APPSTREAMCLI|validate;--no-net;${CMAKE_BINARY_DIR}/${SP_DESKTOP_ID}.metainfo.xml")
    string(REPLACE "|" ";" check "${check}")
    list(POP_FRONT check name tool)
    if(${tool})
      add_test(NAME Packaging.${name}Validates COMMAND ${${tool}} ${check})
    else()
      add_test(NAME Packaging.${name}Validates COMMAND ${CMAKE_COMMAND} -E echo "validator not installed")
      set_tests_properties(Packaging.${name}Validates PROPERTIES SKIP_REGULAR_EXPRESSION "validator not installed")
    endif()
  endforeach()
endif()
