ts_fuzzer(webpdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/webpdec_fuzz.cpp LIBS webpdec_reader)
