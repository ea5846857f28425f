# Installs the build into a fresh prefix and runs the installed program headless from another
# folder, with a home of its own: it has to find the installed resources, not the source tree's.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

foreach(file bin/splashpark share/splashpark/resources/settings.json
    share/applications/park.splash.SplashPark.desktop share/metainfo/park.splash.SplashPark.metainfo.xml
    share/icons/hicolor/16x16/apps/splashpark.png share/icons/hicolor/512x512/apps/splashpark.png)
  if(NOT EXISTS "${WORK_DIR}/prefix/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(ENV{HOME} "${WORK_DIR}/home")
set(ENV{XDG_DATA_HOME} "${WORK_DIR}/home/data")
set(ENV{XDG_CONFIG_HOME} "${WORK_DIR}/home/config")
set(ENV{XDG_STATE_HOME} "${WORK_DIR}/home/state")
execute_process(COMMAND "${WORK_DIR}/prefix/bin/splashpark" --headless --seconds 2 --verbose
  WORKING_DIRECTORY "${WORK_DIR}/home" RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program failed (${status}):\n${log}")
endif()
string(FIND "${log}" "resources: ${WORK_DIR}/prefix/share/splashpark/resources (installed)" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed program did not use the installed resources:\n${log}")
endif()
string(JSON frames GET "${report}" frames)
if(frames LESS 60)
  message(FATAL_ERROR "the report shows ${frames} frames for 2 game seconds:\n${report}")
endif()
