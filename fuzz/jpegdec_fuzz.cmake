ts_fuzzer(jpegdec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jpegdec_fuzz.cpp LIBS jpegdeccore)
