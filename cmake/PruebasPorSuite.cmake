# Included by ctest before the tests (from the file zelbo_tests writes) whenever the test program
# is newer than its list: lists the program's cases and writes to SALIDA one ctest test per test
# suite and database, which runs those cases in one process. Starting a program per case cost
# more than most cases themselves. PROGRAMA, CARPETA (where it runs), SALIDA and PROPIEDADES
# (of each test) are set by the includer.

set(_plataforma "$ENV{QT_QPA_PLATFORM}")
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${PROGRAMA}" --gtest_list_tests
  WORKING_DIRECTORY "${CARPETA}"
  OUTPUT_VARIABLE _lista
  ERROR_VARIABLE _errores
  RESULT_VARIABLE _rc
  TIMEOUT 120)
set(ENV{QT_QPA_PLATFORM} "${_plataforma}")
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAMA} --gtest_list_tests failed (${_rc}):\n${_lista}\n${_errores}")
endif()

# "Suite." lines, then "  Case" or "  Case/Param  # GetParam() = ..." lines. A parameterised
# suite makes one group per parameter (SQLite, PostgreSQL).
set(_grupos)
string(REPLACE "\n" ";" _lineas "${_lista}")
foreach(_l IN LISTS _lineas)
  if(_l MATCHES "^([^ #][^ ]*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_l MATCHES "^  ([^ ]+)")
    set(_caso "${CMAKE_MATCH_1}")
    set(_grupo "${_suite}")
    if(_caso MATCHES "/([^/]+)$")
      string(APPEND _grupo "/${CMAKE_MATCH_1}")
    endif()
    string(MAKE_C_IDENTIFIER "${_grupo}" _id)
    if(NOT DEFINED _casos_${_id})
      list(APPEND _grupos "${_grupo}")
    endif()
    string(APPEND _casos_${_id} ":${_suite}.${_caso}")
  endif()
endforeach()

set(_texto "")
foreach(_g IN LISTS _grupos)
  string(MAKE_C_IDENTIFIER "${_g}" _id)
  string(SUBSTRING "${_casos_${_id}}" 1 -1 _filtro)
  string(APPEND _texto
    "add_test([==[${_g}]==] [==[${PROGRAMA}]==] [==[--gtest_filter=${_filtro}]==])\n"
    "set_tests_properties([==[${_g}]==] PROPERTIES WORKING_DIRECTORY [==[${CARPETA}]==] ${PROPIEDADES})\n")
endforeach()
file(WRITE "${SALIDA}" "${_texto}")
