#pragma once
// The listing of a product's scenes: for each scene component of the
// container, its name, mode and camera, then what it changes against the
// product's own structure (placements, activation, visibility), instance by
// instance.

#include <cstdio>

class Kit_Component;

void PrintScenes(const Kit_Component& container, int depth, std::FILE* out);
