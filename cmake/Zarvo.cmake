# Warnings for our own code only; Qt and third-party headers come in as system headers.
function(zarvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# With globbed sources, a new Q_OBJECT header in an existing build folder would not reach moc:
# the moc step only reruns when a file it already knows changes. When the list of sources has
# changed since the last configure, its stamp is dropped so that moc looks at every file again.
function(zarvo_autogen_follows_sources target sources)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL "${sources}")
    file(WRITE ${_list} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# One library per source folder. Sources are globbed so that a new class pair needs no edit here.
function(zarvo_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${_sources})
  zarvo_autogen_follows_sources(${name} "${_sources}")
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore>)
  zarvo_warnings(${name})
endfunction()

# A feature folder (homework, cloud teaching, cloud homework, notifications, learning): a static
# library like any other, whose register<Feature>Screens() the program calls at start-up. The
# register function's file pair is what every such folder has from the start.
function(zarvo_add_feature_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _zv_register CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ZV*Screens.cpp)
  if(NOT _zv_register)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: a feature folder registers its screens from ZV<Feature>Screens.cpp")
  endif()
  zarvo_add_library(${name} DEPS ${ARG_DEPS})
endfunction()

# One test executable per test folder, each case registered with CTest on its own,
# so that every case starts with a fresh data folder and a fresh process.
function(zarvo_add_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  zarvo_autogen_follows_sources(${name} "${_sources}")
  target_link_libraries(${name} PRIVATE zarvo_testsupport ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore> <gtest/gtest.h>)
  zarvo_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"
               TIMEOUT 120)
endfunction()
