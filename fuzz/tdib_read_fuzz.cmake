ts_fuzzer(tdib_read_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tdib_read_fuzz.cpp LIBS tsdibcore)
