// Boxes whose caption and lines are messages of the message file, shown
// with no owner window.
#pragma once

#include <initializer_list>

// The lines are joined with line breaks and shown as they stand (no
// formatting). Returns the answer of the box.
int cat_MessageBoxLines(const char* section, int caption, std::initializer_list<int> lines,
                        unsigned type);
