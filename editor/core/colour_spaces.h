// Hue, saturation and lightness or brightness of 8-bit red, green, blue.
//
// Integer forms: hue 0..239 with 40 units per 60 degrees (red 0, yellow 40,
// green 80, cyan 120, blue 160, magenta 200; 240 also occurs and means red),
// saturation, lightness and brightness 0..255. Floating form: hue in degrees
// 0 <= h < 360, saturation and brightness in percent 0..100.
#pragma once

#include "platform/kernel/types.h"

void RGBTOHSB(BYTE r, BYTE g, BYTE b, BYTE* h, BYTE* s, BYTE* v);
void HSBTORGB(BYTE h, BYTE s, BYTE v, BYTE* r, BYTE* g, BYTE* b);
void RGBTOHSL(BYTE r, BYTE g, BYTE b, BYTE* h, BYTE* s, BYTE* l);
void HSLTORGB(BYTE h, BYTE s, BYTE l, BYTE* r, BYTE* g, BYTE* b);
void RGBTOHSB(BYTE r, BYTE g, BYTE b, double* h, double* s, double* v);
void HSBTORGB(double h, double s, double v, BYTE* r, BYTE* g, BYTE* b);
