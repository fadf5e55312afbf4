ts_fuzzer(kvtart_text_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kvtart_text_fuzz.cpp LIBS kvtartcore)
