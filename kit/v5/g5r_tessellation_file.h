// Stand-alone tessellated documents (.cgr, .NavRep, .3DRep) as the CGR
// reader takes them: a V5 container, whose CGR release is the stamp of its
// applicative containers, or a raw CGR file (byte order at offset 0, the
// release number at 101) that becomes a directory of one stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// .cgr, .NavRep and .3DRep (document kinds 4, 12 and 13).
inline bool g5r_is_tessellated_kind(std::int32_t kind)
{
    return kind == 4 || kind == 12 || kind == 13;
}

// The lowest release whose tessellation a raw file holds in a stream.
inline constexpr int g5r_kFirstTessellationRelease = 10;

// Opens the tessellated document in the file and stores its release, byte
// order and service pack in the document context (file info and version
// info). A container becomes the current directory; so does a raw file of
// release 10 or later: one stream of type 8 holding the whole file below
// release 12, one of type 51 holding the bytes from offset 170 from 12 on.
// 0, also for a release too old to read (the caller tells it by the
// release); -2 when the file cannot be read or is too short for its
// release, the reason in the reading diagnostics.
int g5r_open_tessellation_file(std::FILE* file);

// Opens the path as the document's file and reads its tessellated
// document's release as above: 0 with the stream sets of kind 2 built, -2,
// or -27 for a release below 10.
int g5r_read_file_release(const std::string& path);
