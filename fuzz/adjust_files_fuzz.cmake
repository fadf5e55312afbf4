if(TARGET tsedit_core)
  ts_fuzzer(adjust_files_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/adjust_files_fuzz.cpp LIBS tsedit_core)
endif()
