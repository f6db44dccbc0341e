#pragma once
// The side data of a component in `probe --tree`: the electrical
// attributes its metadata carries, its selection sets and its publications,
// each with where its elements point.

#include <cstdio>

class Kit_Component;
class Kit_DocElement;

// One line "electrical: Title = value, ..." when the element carries
// electrical attributes; nothing otherwise.
void PrintElectricalAttributes(const Kit_DocElement& element, int depth, std::FILE* out);
// True for metadata the electrical line shows (left out of the plain list).
bool IsElectricalMetaData(int kind);
// The electrical line, then one line per selection set and per publication.
void PrintProperties(const Kit_Component& component, int depth, std::FILE* out);
