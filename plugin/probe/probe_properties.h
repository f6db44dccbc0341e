#pragma once
// The side data of a component in `probe --tree`: the electrical
// attributes and the piping or tubing design data its metadata carries, its
// selection sets and its publications, each with where its elements point.

#include <cstdio>

class Kit_Component;
class Kit_DocElement;
class Kit_MetaData;

// One line "electrical: Title = value, ..." when the element carries
// electrical attributes; nothing otherwise.
void PrintElectricalAttributes(const Kit_DocElement& element, int depth, std::FILE* out);
// One line "piping: Title = value, ..." (or "tubing: ...") when the element
// carries piping or tubing design data: its properties typed "String" or
// "Double", when one of them is "Type" = "Pipe" (or "Tube"); nothing
// otherwise.
void PrintDesignData(const Kit_DocElement& element, int depth, std::FILE* out);
// True for metadata the electrical line shows.
bool IsElectricalMetaData(int kind);
// True for metadata the electrical or the design-data line shows (left out
// of the plain list).
bool IsLineMetaData(const Kit_DocElement& element, const Kit_MetaData& data);
// The electrical line, then one line per selection set and per publication.
void PrintProperties(const Kit_Component& component, int depth, std::FILE* out);
