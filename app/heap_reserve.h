// The heap an import is expected to need, mapped before it starts. On a
// virtual machine the first touch of each fresh page is a trap that costs
// as much as copying a hundred kilobytes; mapping the pages in one call
// costs a tenth of that, and a page mapped but never used costs little.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What importing these files is expected to take of the heap: a base for
// the plug-in's own tables, and some times the largest file. Files that
// cannot be measured count as empty.
std::size_t ImportHeapEstimate(const std::vector<std::string>& files);

// Keeps blocks up to the cap on the heap, and the heap from shrinking as
// they are freed (the next file of a run uses the same pages again), then
// maps the next `bytes` of it. Does nothing more where the system cannot
// map pages ahead.
void ReserveHeap(std::size_t bytes);
