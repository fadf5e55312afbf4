ts_fuzzer(pngdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pngdec_fuzz.cpp LIBS pngdec_reader)
