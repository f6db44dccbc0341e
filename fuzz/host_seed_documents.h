// Small host documents for the seeds of the host document and record
// targets, built with the host's own database functions.
#pragma once

// The number of documents FillHostDocument knows.
inline constexpr int kHostSeedDocuments = 3;

// Replaces the host database by document `which` (0: empty; 1: curves,
// a note, a data block, levels, a named view and a group; 2: splines and
// surfaces that refer to other entities).
void FillHostDocument(int which);
