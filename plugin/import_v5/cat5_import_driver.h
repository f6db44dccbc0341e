// The import of one V5 document: start the kit's API, open the document,
// walk its component tree twice (statistics, then import), create the
// collected planes and axis systems, end the document and the API.
#pragma once

#include <string>
#include <vector>

class CProgressIntf;
struct Cat5PartStats;
class Cat5ComponentTreeStats;

// 1 imported (or cancelled by the user), -1 the document cannot be opened,
// -2 the API cannot be started, -3 a document of nothing the host takes (a
// material library), said in the last error.
int cat5_ImportFile(const std::string& path, int merge);
int cat5_ImportDocument(const std::string& path, int merge);
int cat5_ResetImportState();
void cat5_SetProgressIntf(CProgressIntf* progress);
// 2 for releases 7 to 20, 1 for any other release, 0 when the file's
// release cannot be read (text empty).
int cat5_CheckV5Release(const std::string& path, std::string* text, int* number);
// Why a file whose release cannot be read is no V5 document the import
// reads: what the container's reader finds wrong in it, or that it holds no
// release; empty when the file cannot be opened.
std::string cat5_WhyNoRelease(const std::string& path);
// What a drawing holds, read through the kit: true and its number of sheets
// and views; false and why when its sheets do not read.
bool cat5_DescribeDrawing(const std::string& path, int& sheets, int& views, std::string& why);
std::string cat5_FormatReleaseTitle(const std::string& path, int release);
// The parts to import: every distinct part name, then what the user keeps
// and every part whose file does not open (the question cannot keep those).
// True when a selection was made; abort when the user cancelled.
bool cat5_SelectParts(const Cat5ComponentTreeStats& stats, std::vector<std::string>& names,
                      int* count, bool* abort);

// The reason of the last failed open, for the host program.
const std::string& cat5_LastOpenError();

// Makes the V5 reader known to the kit before the API starts; set by the
// code that owns the reader (none: the kit's own table is used as it is).
using Cat5ReaderFactory = void (*)();
void cat5_SetReaderFactory(Cat5ReaderFactory factory);
