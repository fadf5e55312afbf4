# Pictures from other X clients on the host's clipboard: a packed DIB, a BMP
# file or a PNG file, each arbitrary bytes.
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)
ts_fuzzer(host_picture_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/host_picture_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/platform/backend/x11_clipboard.cpp
  LIBS X11::X11 PNG::PNG)
target_include_directories(host_picture_fuzz PRIVATE ${CMAKE_SOURCE_DIR})
