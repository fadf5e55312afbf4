ts_fuzzer(dibdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dibdec_fuzz.cpp LIBS dibdec_reader)
