# Warnings for our own code only; Qt and third-party headers come in as system headers.
function(zarvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore>)
  zarvo_warnings(${name})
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
  # The local server's handler files register themselves and nothing refers to them, so its
  # objects are linked in directly; through the support archive the linker would drop them.
  target_link_libraries(${name} PRIVATE zarvo_testsupport zarvo_devserver_core ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE <QtCore/QtCore> <gtest/gtest.h>)
  zarvo_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Asia/Shanghai;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox"
               TIMEOUT 120)
endfunction()
