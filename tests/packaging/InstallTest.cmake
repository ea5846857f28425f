# Installs the build into a fresh prefix and runs the installed program headless from another
# folder, with a home of its own: it has to find the installed resources, not the source tree's.
# With the desktop front end it also draws a picture, which needs the installed desktop module.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... [-DWITH_DESKTOP=ON] -P InstallTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/home")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
  OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(desktop_module)
if(WITH_DESKTOP)
  set(desktop_module lib/splashpark/splashpark-desktop.so)
endif()
foreach(file bin/splashpark lib/splashpark/splashpark-charts.so ${desktop_module} share/splashpark/resources/settings.json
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

if(WITH_DESKTOP)
  set(ENV{SDL_VIDEODRIVER} offscreen)
  set(ENV{SDL_AUDIODRIVER} dummy)
  execute_process(COMMAND "${WORK_DIR}/prefix/bin/splashpark" --screenshot "${WORK_DIR}/home/park.png" --seconds 0
    WORKING_DIRECTORY "${WORK_DIR}/home" RESULT_VARIABLE status ERROR_VARIABLE log)
  if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/home/park.png")
    message(FATAL_ERROR "the installed program drew no picture (${status}):\n${log}")
  endif()
endif()
