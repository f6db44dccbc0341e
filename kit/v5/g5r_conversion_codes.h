// The codes a document's conversion answers with when it fails, shared by
// the part, product and drawing conversions.
#pragma once

inline constexpr int g5r_kConvertNoDocument = 2001;      // no file, or its container does not open
inline constexpr int g5r_kConvertNoCgmReader = 2003;     // no geometry-stream reader
inline constexpr int g5r_kConvertShowStream = 2005;      // visibility of an old part unreadable
inline constexpr int g5r_kConvertInventory = 2006;       // inventory of the geometry stream failed
inline constexpr int g5r_kConvertNoSpecReader = 2007;    // the document's spec stream does not open
inline constexpr int g5r_kConvertHeaderAccepted = 2051;  // header check: go on
