#pragma once
// Kit_ImageRecord: a picture as the drawing picture and material readers
// fill it.

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"

struct Kit_ImageRecord {
    Kit_tab<char> bytes;
    // The format: 1 JPEG, 2 BMP, 3 PNG, 4 CGM, 8 an OLE site's preview; the
    // material reader sets 2 for its pixmaps.
    int kind = 0;
    int width = 0;
    int height = 0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // The size of a material's pixmap, or of a drawing picture on its sheet
    // (scaleX and scaleY then relate it to the size stored with the image).
    double pixmapX = 0.0;
    double pixmapY = 0.0;
    Kit_pnt position;

    // Frees the image bytes and leaves an empty table.
    void ReleaseBytes() { bytes.clear(); }
};
