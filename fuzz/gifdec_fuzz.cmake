ts_fuzzer(gifdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gifdec_fuzz.cpp LIBS gifdec_reader)
