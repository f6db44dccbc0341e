#pragma once
// The tables of a host document, as a save writes them and a load checks
// them, and the empty document that holds them.

#include <cstddef>

namespace rivu::host {

inline constexpr const char* kDocumentTables[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE entities(seq INTEGER PRIMARY KEY, pid INTEGER NOT NULL UNIQUE,"
    " owner INTEGER NOT NULL, record BLOB NOT NULL)",
    "CREATE TABLE solids(tag INTEGER PRIMARY KEY, brep BLOB NOT NULL, check_sum INTEGER NOT NULL)",
    "CREATE TABLE levels(level INTEGER PRIMARY KEY, name TEXT NOT NULL, visible INTEGER NOT NULL)",
    "CREATE TABLE views(number INTEGER PRIMARY KEY, m BLOB NOT NULL)",
    "CREATE TABLE named_views(seq INTEGER PRIMARY KEY, name TEXT NOT NULL, number INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, geometry BLOB NOT NULL)",
    "CREATE TABLE groups(seq INTEGER PRIMARY KEY, name TEXT NOT NULL, kind INTEGER NOT NULL,"
    " number INTEGER NOT NULL, flags INTEGER NOT NULL, members BLOB NOT NULL)",
};

// Written by every save, read when there: documents saved before it stay
// readable. One row per solid whose faces are not all the solid's colour.
inline constexpr const char* kFaceColourTable =
    "CREATE TABLE solid_face_colours(tag INTEGER PRIMARY KEY, colours BLOB NOT NULL)";

// The database file with every table made and no row, made once when the
// host is built: making the tables anew costs more than all the rows of a
// small document.
extern const unsigned char kEmptyDocument[];
extern const std::size_t kEmptyDocumentSize;

}  // namespace rivu::host
