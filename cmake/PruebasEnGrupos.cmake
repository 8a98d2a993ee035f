# Runs at ctest time, included from a test program's include file (zelbo_tests): lists the
# program's gtest cases and writes one ctest test per suite, a long suite split in runs of at
# most `lote` cases so that parallel runs stay even. A process per case spent more on starting
# (the program, Qt, the sanitizer) than most cases spend testing; a suite's cases share one
# fixture, and so one process.

# Adds to `texto` one ctest test running the gtest cases `filtro` names.
macro(_zelbo_agregar_prueba nombre filtro)
  string(APPEND texto
    "add_test([==[${nombre}]==] [==[${programa}]==] [==[--gtest_filter=${filtro}]==])\n"
    "set_tests_properties([==[${nombre}]==] PROPERTIES WORKING_DIRECTORY [==[${carpeta}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${plazo})\n")
endmacro()

function(zelbo_escribir_grupos programa lista lote plazo carpeta)
  set(ENV{QT_QPA_PLATFORM} offscreen)
  execute_process(COMMAND "${programa}" --gtest_list_tests
    WORKING_DIRECTORY "${carpeta}"
    OUTPUT_VARIABLE salida
    RESULT_VARIABLE rc
    TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${programa} --gtest_list_tests failed (${rc}):\n${salida}")
  endif()

  set(texto "")
  set(suite "")
  set(casos "")
  string(REPLACE "\n" ";" lineas "${salida}")
  # A trailing empty entry closes the last suite.
  list(APPEND lineas "")
  foreach(linea IN LISTS lineas)
    if(linea MATCHES "^  ([^ ]+)")
      set(caso "${CMAKE_MATCH_1}")
      if(NOT caso MATCHES "^DISABLED_")
        list(APPEND casos "${caso}")
      endif()
      continue()
    endif()
    if(NOT suite STREQUAL "" AND casos)
      list(LENGTH casos n)
      math(EXPR partes "(${n} + ${lote} - 1) / ${lote}")
      if(partes EQUAL 1)
        _zelbo_agregar_prueba("${suite}" "${suite}.*")
      else()
        # Runs of near-equal length, in the suite's own order.
        math(EXPR ultima "${partes} - 1")
        foreach(p RANGE ${ultima})
          math(EXPR desde "${p} * ${n} / ${partes}")
          math(EXPR hasta "(${p} + 1) * ${n} / ${partes} - 1")
          math(EXPR numero "${p} + 1")
          set(elegidos "")
          foreach(i RANGE ${desde} ${hasta})
            list(GET casos ${i} caso)
            list(APPEND elegidos "${suite}.${caso}")
          endforeach()
          list(JOIN elegidos ":" filtro)
          _zelbo_agregar_prueba("${suite}:${numero}" "${filtro}")
        endforeach()
      endif()
    endif()
    set(casos "")
    if(linea MATCHES "^([^ #]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
    else()
      set(suite "")
    endif()
  endforeach()
  file(WRITE "${lista}" "${texto}")
endfunction()
