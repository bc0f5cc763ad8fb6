foreach(mode on off)
  add_test(NAME e2e.analytics_${mode}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DDATA=${CMAKE_BINARY_DIR}/e2e-data/analytics-${mode}
            -DANALYTICS=${mode} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/analytics_home_view.cmake)
endforeach()
add_test(NAME e2e.sample_ad_watch_and_close
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:glimmerloom> -DDATA=${CMAKE_BINARY_DIR}/e2e-data/sample-ad
          -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/ads_watch_and_close.txt
          -DOUT=${CMAKE_BINARY_DIR}/e2e-out/sample-ad
          -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/scripts/ads_watch_and_close.cmake)
