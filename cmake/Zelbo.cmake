# Source folders in building order: a folder may use core and the folders before it.
set(ZELBO_CARPETAS core schema shell search sales catalog purchasing stock accounts route workshop reports config sync)

# One static library per source folder; sources are picked up by glob so that a new
# file needs no edit of the build files.
function(zelbo_library name)
  cmake_parse_arguments(Z "" "" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT _src)
    # A folder whose screens are not written yet still gives its dependents a target.
    add_library(zelbo_${name} INTERFACE)
    target_include_directories(zelbo_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(zelbo_${name} INTERFACE ${Z_DEPENDS})
    return()
  endif()
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(zelbo_${name} STATIC ${_src} ${_hdr})
  target_include_directories(zelbo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zelbo_${name} PUBLIC ${Z_DEPENDS})
endfunction()

# One test program per folder under tests/; every gtest case becomes a ctest test.
function(zelbo_tests name)
  cmake_parse_arguments(Z "" "" "DEPENDS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(pruebas_${name} ${_src})
  target_link_libraries(pruebas_${name} PRIVATE ${Z_DEPENDS} zelbo_test_support
                        GTest::gtest GTest::gmock Qt6::Test)
  gtest_discover_tests(pruebas_${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
