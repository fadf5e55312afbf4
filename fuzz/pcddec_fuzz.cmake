ts_fuzzer(pcddec_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pcddec_fuzz.cpp LIBS pcddec_reader pcdlib_reader)
