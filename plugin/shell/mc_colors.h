// Host colours: the 256-entry palette and the nearest entry of a colour.
#pragma once

// The palette entry of an index; 0, 0, 0 outside 0-255.
void mc_MsColor2Rgb(int index, int* r, int* g, int* b);
// The nearest palette index (Euclidean distance; the lowest index on ties).
unsigned char mc_Rgb2MsColor(int r, int g, int b);
