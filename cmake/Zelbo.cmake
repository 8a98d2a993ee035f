set(ZELBO_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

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

# Precompiled headers: the Qt and standard headers nearly every file includes, compiled once for
# each level of the tree and reused by every target of that level (the data layer, which has no
# screens; the screens; the tests). Outside headers only, so the include check is untouched.
set(ZELBO_PCH_DATOS
    <algorithm> <cmath> <functional> <memory> <optional> <stdexcept> <utility> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
    <QPointer> <QRegularExpression> <QSet> <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>
    <QString> <QStringList> <QTime> <QVariant> <QVariantList> <QVector>)
set(ZELBO_PCH_PANTALLAS ${ZELBO_PCH_DATOS}
    <QAction> <QApplication> <QCheckBox> <QCloseEvent> <QComboBox> <QDateEdit> <QDialog>
    <QGridLayout> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPushButton>
    <QStandardItemModel> <QTableView> <QTableWidget> <QVBoxLayout> <QWidget>)
set(ZELBO_PCH_PRUEBAS ${ZELBO_PCH_PANTALLAS} <gmock/gmock.h> <gtest/gtest.h> <QTemporaryDir> <QTest>)

# Gives objetivo the precompiled headers of its level: the donor target compiles them, the others
# take its file.
function(zelbo_encabezados objetivo donante lista)
  if(lista STREQUAL "ZELBO_PCH_PRUEBAS")
    # Qt Test defines these as each target's own folders, and a precompiled header is refused
    # where a macro it tested differs; no test locates files through them.
    target_compile_options(${objetivo} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  endif()
  if(objetivo STREQUAL donante)
    target_precompile_headers(${objetivo} PRIVATE ${${lista}})
  else()
    target_precompile_headers(${objetivo} REUSE_FROM ${donante})
  endif()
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
  # Only the own root: those of the earlier folders, which come with their libraries, are subsets.
  target_include_directories(zelbo_${name} PUBLIC ${_raiz})
  target_link_libraries(zelbo_${name} PUBLIC ${_anteriores} ${Z_DEPENDS})
  if(name STREQUAL "core")
    zelbo_encabezados(zelbo_core zelbo_core ZELBO_PCH_DATOS)
  else()
    zelbo_encabezados(zelbo_${name} zelbo_ui ZELBO_PCH_PANTALLAS)
  endif()
endfunction()

# One test program per folder under tests/; each gtest suite becomes a ctest test per database
# (cmake/PruebasPorSuite.cmake). It sees the folder's library and those before it.
function(zelbo_tests name)
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _src)
    return()
  endif()
  add_executable(pruebas_${name} ${_src})
  target_link_libraries(pruebas_${name} PRIVATE zelbo_${name} zelbo_test_support
                        GTest::gtest GTest::gmock Qt6::Test)
  zelbo_encabezados(pruebas_${name} zelbo_test_support ZELBO_PCH_PRUEBAS)
  # The tests are known once the program is built: ctest lists them before it runs them.
  set(_lista ${CMAKE_CURRENT_BINARY_DIR}/pruebas_${name}_suites.cmake)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/pruebas_${name}_include.cmake CONTENT
"set(PROGRAMA [==[$<TARGET_FILE:pruebas_${name}>]==])
set(CARPETA [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(SALIDA [==[${_lista}]==])
set(PROPIEDADES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 900)
if(EXISTS \"\${PROGRAMA}\")
  if(NOT EXISTS \"\${SALIDA}\" OR NOT \"\${SALIDA}\" IS_NEWER_THAN \"\${PROGRAMA}\"
     OR NOT \"\${SALIDA}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"
     OR NOT \"\${SALIDA}\" IS_NEWER_THAN [==[${ZELBO_CMAKE_DIR}/PruebasPorSuite.cmake]==])
    include([==[${ZELBO_CMAKE_DIR}/PruebasPorSuite.cmake]==])
  endif()
  include(\"\${SALIDA}\")
else()
  add_test(pruebas_${name}_NOT_BUILT pruebas_${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/pruebas_${name}_include.cmake)
endfunction()

# Links a program (the app, a benchmark) to every source folder's library.
function(zelbo_enlazar_todo objetivo)
  zelbo_encabezados(${objetivo} zelbo_ui ZELBO_PCH_PANTALLAS)
  foreach(_c IN LISTS ZELBO_CARPETAS)
    if(TARGET zelbo_${_c})
      target_link_libraries(${objetivo} PRIVATE zelbo_${_c})
    endif()
  endforeach()
endfunction()
