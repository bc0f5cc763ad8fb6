foreach(mode on off)
  add_test(NAME e2e.analytics_${mode}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DDATA=${CMAKE_BINARY_DIR}/e2e-data/analytics-${mode}
            -DANALYTICS=${mode} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/analytics_home_view.cmake)
endforeach()
