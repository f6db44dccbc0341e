#pragma once
// The pictures and OLE sites of a drawing view: raster images placed on the
// sheet, kept as image files (PNG, JPEG, CGM) found by their signature in
// the stored bytes, or as raw bitmaps turned into BMP files; an OLE site's
// stored preview is kept as it is.

#include "kit/base/kit_image_record.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_tab.h"

struct g5r_SpecObject;

// Image formats of Kit_ImageRecord::kind as the drawing reader sets them.
inline constexpr int g5r_kPictureJpeg = 1;
inline constexpr int g5r_kPictureBmp = 2;
inline constexpr int g5r_kPicturePng = 3;
inline constexpr int g5r_kPictureCgm = 4;
inline constexpr int g5r_kPictureOle = 8;

// The view's "PictureList", then its "OLESiteList", appended to `pictures`
// (and counted into the current view's tally): position ("XPos", "YPos"),
// size on the sheet ("Width", "Height" into pixmapX, pixmapY), scale against
// the stored size ("OriginalWidth", "OriginalHeight"), format and bytes.
// Entries without data are skipped. 0, or -1 when a raw bitmap has a
// negative width or height: reading stops there, the pictures appended
// before stay.
Kit_StatusValue g5r_drw_read_pictures(const g5r_SpecObject* view,
                                      Kit_tab<Kit_ImageRecord>& pictures);
