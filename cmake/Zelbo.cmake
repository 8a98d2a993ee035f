# Source folders in building order: a folder may use only the folders before it.
set(ZELBO_CARPETAS core ui devices schema posting search shell sales catalog purchasing stock
    accounts route workshop reports config sync)

# The include root of a folder: links to its own headers and those of the folders before it,
# so that an include of a later folder does not compile.
function(zelbo_raiz_includes name out)
  list(FIND ZELBO_CARPETAS ${name} _pos)
  if(_pos LESS 0)
    message(FATAL_ERROR "${name} is not a source folder of ZELBO_CARPETAS")
  endif()
  set(_raiz ${CMAKE_BINARY_DIR}/incluir/${name})
  foreach(_i RANGE ${_pos})
    list(GET ZELBO_CARPETAS ${_i} _c)
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${_c} AND NOT EXISTS ${_raiz}/${_c})
      file(MAKE_DIRECTORY ${_raiz})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${_c} ${_raiz}/${_c} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${_raiz} PARENT_SCOPE)
endfunction()

# The zelbo_ libraries of the folders before name.
function(zelbo_anteriores name out)
  list(FIND ZELBO_CARPETAS ${name} _pos)
  set(_libs)
  if(_pos GREATER 0)
    math(EXPR _ultimo "${_pos} - 1")
    foreach(_i RANGE ${_ultimo})
      list(GET ZELBO_CARPETAS ${_i} _c)
      if(TARGET zelbo_${_c})
        list(APPEND _libs zelbo_${_c})
      endif()
    endforeach()
  endif()
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# Unity build: a folder's sources are compiled a few at a time in one translation unit, so the Qt
# and standard headers and the inline code they bring are parsed and optimised once per batch
# rather than once per file (a batch of eight compiles in about a quarter of their time one by
# one). A file whose private names clash with another file's of its folder sets
# SKIP_UNITY_BUILD_INCLUSION in the folder's CMakeLists.txt; a clash shows as a redefinition or
# an ambiguous name when the batch compiles. A batch can hide a missing #include: build with
# -DZELBO_UNITY=OFF now and then.
option(ZELBO_UNITY "Compile each folder's sources in batches (unity build)" ON)
set(ZELBO_UNITY_LOTE 8 CACHE STRING "Source files per unity batch")
function(zelbo_compilar_por_lotes objetivo)
  if(ZELBO_UNITY)
    set_target_properties(${objetivo} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZELBO_UNITY_LOTE})
    # In a batch every source but the first is an included file, so GCC takes a test fixture
    # kept in its file's anonymous namespace for a header's type used as a base elsewhere.
    target_compile_options(${objetivo} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# One static library per source folder, linked to every earlier folder's; sources are picked up
# by glob so that a new file needs no edit of the build files. DEPENDS names outside libraries.
function(zelbo_library name)
  cmake_parse_arguments(Z "" "" "DEPENDS" ${ARGN})
  zelbo_raiz_includes(${name} _raiz)
  zelbo_anteriores(${name} _anteriores)
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src INCLUDE REGEX "\\.(cpp|qrc)$")
  if(NOT _src)
    # A folder whose screens are not written yet still gives its dependents a target.
    add_library(zelbo_${name} INTERFACE)
    target_include_directories(zelbo_${name} INTERFACE ${_raiz})
    target_link_libraries(zelbo_${name} INTERFACE ${_anteriores} ${Z_DEPENDS})
    return()
  endif()
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(zelbo_${name} STATIC ${_src} ${_hdr})
  zelbo_compilar_por_lotes(zelbo_${name})
  # Only the own root: those of the earlier folders, which come with their libraries, are subsets.
  target_include_directories(zelbo_${name} PUBLIC ${_raiz})
  target_link_libraries(zelbo_${name} PUBLIC ${_anteriores} ${Z_DEPENDS})
endfunction()

# One test program per folder under tests/. It sees the folder's library and those before it.
# Each gtest suite becomes a ctest test (a long one a few), listed when ctest starts
# (cmake/PruebasEnGrupos.cmake); one case runs alone with the program's --gtest_filter.
set(ZELBO_PRUEBAS_LOTE 16 CACHE STRING "Most gtest cases of one suite run in one test process")
set(_zelbo_cmake_dir ${CMAKE_CURRENT_LIST_DIR})
function(zelbo_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(pruebas_${name} ${_src})
  zelbo_compilar_por_lotes(pruebas_${name})
  add_dependencies(pruebas pruebas_${name})
  target_link_libraries(pruebas_${name} PRIVATE zelbo_${name} zelbo_test_support
                        GTest::gtest GTest::gmock Qt6::Test)
  set(_incluir ${CMAKE_CURRENT_BINARY_DIR}/pruebas_${name}_incluir.cmake)
  set(_lista ${CMAKE_CURRENT_BINARY_DIR}/pruebas_${name}_grupos.cmake)
  file(GENERATE OUTPUT ${_incluir} CONTENT
"set(_programa [==[$<TARGET_FILE:pruebas_${name}>]==])
set(_lista [==[${_lista}]==])
if(NOT EXISTS \"\${_programa}\")
  # Shown as a failing test rather than stopping ctest.
  add_test(pruebas_${name}_NO_COMPILADO pruebas_${name}_NO_COMPILADO)
  return()
endif()
if(NOT EXISTS \"\${_lista}\" OR \"\${_programa}\" IS_NEWER_THAN \"\${_lista}\"
   OR [==[${_incluir}]==] IS_NEWER_THAN \"\${_lista}\")
  include([==[${_zelbo_cmake_dir}/PruebasEnGrupos.cmake]==])
  zelbo_escribir_grupos(\"\${_programa}\" \"\${_lista}\" ${ZELBO_PRUEBAS_LOTE} 600
                        [==[${CMAKE_CURRENT_BINARY_DIR}]==])
endif()
include(\"\${_lista}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_incluir})
endfunction()

# Links a program (the app, a benchmark) to every source folder's library.
function(zelbo_enlazar_todo objetivo)
  foreach(_c IN LISTS ZELBO_CARPETAS)
    if(TARGET zelbo_${_c})
      target_link_libraries(${objetivo} PRIVATE zelbo_${_c})
    endif()
  endforeach()
endfunction()
