// The entries of the image store, as the module exports them.
#pragma once

#include "viewer/app/imgstore/image_store.h"

std::int16_t ImageInit(std::int16_t width, std::int16_t height);
std::int16_t ImageQuit(std::int16_t handle);
BYTE FAR* ImageLock(std::int16_t handle);
std::int16_t ImageUnlock(std::int16_t handle);
std::int16_t ImagePut(std::int16_t handle, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                      std::int16_t lineBytes, BYTE FAR* bits);
std::int16_t ImageGet(std::int16_t handle, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                      std::int16_t lineBytes, BYTE FAR* bits);
std::int16_t ImageEdit(std::int16_t handle, std::int16_t type);
std::int16_t ImageResize(std::int16_t source, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                         std::int16_t targetWidth, std::int16_t targetHeight, DECODEPUTPROC put);
// Pictures alive in the store (tests look for leaks with it).
std::int16_t ImageCount();
// The library's exit routine: frees what is left.
int ImageExit(int exitType);
