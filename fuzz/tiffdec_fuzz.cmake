ts_fuzzer(tiffdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tiffdec_fuzz.cpp LIBS tiffdec_reader)
