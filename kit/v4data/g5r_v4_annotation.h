// Reading of the V4 annotation element a 3D annotation was made from: its
// drafting standard (block 160), default terminator and style flag (block
// 161), and its leader tips with their terminators (block 163).
#pragma once

#include <cstdint>

#include "kit/base/kit_byte_cursor.h"
#include "kit/base/kit_status.h"

struct g5r_V4Annotation;

// Reads into the record it is made on; the record keeps what the steps
// before a failure stored.
class g5r_V4AnnotationReader {
public:
    explicit g5r_V4AnnotationReader(g5r_V4Annotation& annotation) : annotation_(annotation) {}

    // The element of that key in the loaded element directory: 0 when its
    // three blocks were read; -1 for a null key, a key the directory lacks,
    // a missing block, a style character other than 1 or 2, or a damaged
    // block (reported to the reading diagnostics). An unknown terminator
    // code throws Kit_Exception "General Exception"; the points read until
    // then stay.
    Kit_StatusValue Read(const std::int32_t* key);

    // The steps of Read on the element at that offset of the data stream:
    // 0, or -1 when the block is missing or says no. A block whose counts
    // run out of it throws Kit_ReadError.
    Kit_StatusValue ReadStandard(const Kit_ByteCursor& data, std::uint32_t element);
    Kit_StatusValue ReadAttributes(const Kit_ByteCursor& data, std::uint32_t element);
    Kit_StatusValue ReadLeaderPoints(const Kit_ByteCursor& data, std::uint32_t element);

private:
    g5r_V4Annotation& annotation_;
};

// Loads the element directory of the current document when it is not yet,
// then reads the element of that key (as Read). What the annotation
// builders reach through the registered V4 services.
int g5r_v4_read_annotation(std::int32_t key, g5r_V4Annotation& annotation);
