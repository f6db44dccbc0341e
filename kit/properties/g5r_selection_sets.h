#pragma once
// Named selection sets (spec objects "CATEarlySelSetSpec" of the selection
// set stream, block type 17) and publications (the "_PubConnectors" of the
// product structure stream's object 2) of the current document, stored on
// the component being read.
//
// Each member of a set and each publication's pointing is read into a
// record of the identifiers that name the element (object id, document key,
// name or link text). Node connectors for them are not made here: a set
// keeps its name and members' records, its element table stays empty, and
// a publication keeps its name without an entity.

#include <cstdint>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_SelectionDataSet;
class Kit_PublicationDataSet;
struct g5r_SpecObject;

// How a member or a pointing names its element.
struct g5r_ElementPointer {
    enum Kind { None, ByIds, ByKey, Parameter };
    Kind kind = None;
    std::int32_t objectId = -1;
    Kit_UUID document;  // the key of the document that holds it
    Kit_string name;    // instance name, alias, reference key or parameter text
};

struct g5r_SelectionSetRecord {
    Kit_string name;
    std::vector<g5r_ElementPointer> members;
};

struct g5r_PublicationRecord {
    Kit_string name;
    g5r_ElementPointer pointing;
};

// What the last read of each kind found (the current document's).
const std::vector<g5r_SelectionSetRecord>& g5r_selection_sets_last_read();
const std::vector<g5r_PublicationRecord>& g5r_publications_last_read();

// The sets of the current document into a data set stored on the
// component (mode 0 part, 1 product). 0; -1006 when the kit's API is not
// started; -1003 without a selection set stream; -1001 when its spec
// reader cannot be made current. A document without sets stores nothing.
int g5r_read_selection_sets_in(const Kit_SmartPtr<Kit_Component>& component, int mode);
int g5r_read_selection_sets_all(const Kit_SmartPtr<Kit_Component>& component);
// The same without the API check and the store: the data set (null when
// the document has no sets) and the status.
int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets);

// The publications of the current document into a data set stored on the
// component. 0 after a read; -1006 when the API is not started or the
// document has no product structure stream, no object 2, no
// "_PubConnectors" or no values in it; -1001 when the stream's spec reader
// cannot be made current.
int g5r_read_publications_in(const Kit_SmartPtr<Kit_Component>& component, int mode);
int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications);

// One member object of a set: how it names its element (None without
// "SetObject" or "SetPath").
g5r_ElementPointer g5r_selection_member_read(const g5r_SpecObject* member, int mode);
// One publication object's pointing.
g5r_ElementPointer g5r_publication_pointing_read(const g5r_SpecObject* publication);
