// The heap an import is expected to need, mapped before it starts. On a
// virtual machine the first touch of each fresh page is a trap that costs
// as much as copying a hundred kilobytes; one trap that maps a 2 MiB huge
// page costs less than ten of those, and a page mapped but never used
// costs little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What importing these files is expected to take of the heap: a base for
// the plug-in's own tables, and some times the largest file. Files that
// cannot be measured count as empty.
std::size_t ImportHeapEstimate(const std::vector<std::string>& files);

// Where a reserve moves the break and takes its block, so that the part
// it maps lies on whole huge pages: the break moves by `gap`, one block of
// `request` bytes is taken from there, and [huge_first, huge_end) is marked
// for huge pages.
struct HeapPlan {
    std::uintptr_t gap = 0;
    std::size_t request = 0;
    std::uintptr_t huge_first = 0;
    std::uintptr_t huge_end = 0;
};
HeapPlan PlanHeap(std::uintptr_t brk, std::size_t bytes, std::uintptr_t page, std::uintptr_t huge);

// One command, one short process: memory handed back to the system is soon
// asked for again, and every fresh page costs a fault (on a virtual machine
// a dear one), every unmapping a flush. Blocks up to 64 MiB come from the
// heap and stay there, the heap does not shrink as they are freed (the next
// file of a run uses the same pages again), and a helper thread shares the
// main arena rather than mapping one of its own. Called first thing.
void KeepMemory();

// With the memory kept, maps the next `bytes` of the heap (rounded up to
// whole huge pages), on huge pages where the system gives them, else on
// small ones. Does nothing more where the system cannot map pages ahead.
// It moves the program break, so it runs before any other thread starts.
void ReserveHeap(std::size_t bytes);
