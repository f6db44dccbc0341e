// Small steps the input collectors share: objects linked by attributes,
// first references and owners, and adding to and removing from lists.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/spec/g5r_spec_object.h"

namespace g5r_collect {

g5r_SpecObject* ObjectOf(std::int32_t id);
g5r_SpecAttribute* Attribute(const g5r_SpecObject* object, const char* name);
// The object value 0 of the attribute links, or null.
g5r_SpecObject* Linked(const g5r_SpecObject* object, const char* name);
// Every object the attribute's values link, in value order.
std::vector<g5r_SpecObject*> LinkedAll(const g5r_SpecObject* object, const char* name);
std::vector<g5r_SpecObject*> LinkedAll(const g5r_SpecAttribute* attribute);
// The first entry of x's owner list is holder's id.
bool FirstRefIs(const g5r_SpecObject* x, const g5r_SpecObject* holder);
// The objects of the first and of the last entry of the owner list.
g5r_SpecObject* FirstRef(const g5r_SpecObject* x);
g5r_SpecObject* Owner(const g5r_SpecObject* x);

void Add(g5r_SpecObject* list, const g5r_SpecObject* object);
void AddId(g5r_SpecObject* list, std::int32_t id);
void Remove(g5r_SpecObject* list, const g5r_SpecObject* object);
void Empty(g5r_SpecObject* list);
bool Literal(const g5r_SpecObject* object);

// Steps of the catalogue tables: read name on holder, add to feature.
void LinkStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name);
void AllStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name);
void LiteralStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name);
void AllLiteralStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name);
void SolidsStep(g5r_SpecObject* feature, const char* name);
void OwnStep(g5r_SpecObject* feature, const char* name);
// The object holder's name links when its first reference is holder and it
// is of the wireframe and surface catalogue.
void OwnedHybridStep(g5r_SpecObject* feature, const g5r_SpecObject* holder, const char* name);
void ToolsStep(g5r_SpecObject* feature);
void ProfilesStep(g5r_SpecObject* feature);

}  // namespace g5r_collect
