#pragma once
// Named selection sets (spec objects "CATEarlySelSetSpec" of the selection
// set stream, block type 17) and publications (the "_PubConnectors" of the
// product structure stream's object 2) of the current document, stored on
// the component being read.
//
// Each member of a set and each publication's pointing becomes a node
// connector of the reading context's document that names the element by
// its V5 identifiers (kit/product's connector makers): a set's elements, a
// publication's entity. The identifiers are also kept as records (object
// id, document key, name or link text) of the last read.

#include <cstdint>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Component;
class Kit_NodeConnector;
class Kit_Publication;
class Kit_SelectionSet;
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
// The end of a part's conversion: the sets of the reading context's
// component, in part mode.
int g5r_read_selection_sets();
// The same without the API check and the store: the data set (null when
// the document has no sets) and the status. The elements are owned by the
// component when one is given.
int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets,
                            const Kit_SmartPtr<Kit_Component>& component);
int g5r_selection_sets_read(int mode, Kit_SmartPtr<Kit_SelectionDataSet>& sets);
// One set's name and elements. 0.
int g5r_selection_set_read(const Kit_SmartPtr<Kit_Component>& component,
                           const g5r_SpecObject* setObject, Kit_SelectionSet& set, int mode);
// The connector of one member (null when it names nothing). 0, or the
// connector maker's status.
int g5r_selection_element_read(const Kit_SmartPtr<Kit_Component>& component,
                               const g5r_SpecObject* member,
                               Kit_SmartPtr<Kit_NodeConnector>& element, int mode);

// The publications of the current document into a data set stored on the
// component. 0 after a read; -1006 when the API is not started or the
// document has no product structure stream, no object 2, no
// "_PubConnectors" or no values in it; -1001 when the stream's spec reader
// cannot be made current.
int g5r_read_publications_in(const Kit_SmartPtr<Kit_Component>& component, int mode);
// The end of a part's conversion: the reading context's component, part mode.
int g5r_read_publications();
int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications,
                          const Kit_SmartPtr<Kit_Component>& component);
int g5r_publications_read(int mode, Kit_SmartPtr<Kit_PublicationDataSet>& publications);
// One publication's name and, when its pointing resolves, its entity. 0.
int g5r_publication_read(const Kit_SmartPtr<Kit_Component>& component,
                         const g5r_SpecObject* object, Kit_Publication& publication, int mode);
// The connector a publication points to (null when it does not resolve).
void g5r_publication_read_element(const Kit_SmartPtr<Kit_Component>& component,
                                  const g5r_SpecObject* object,
                                  Kit_SmartPtr<Kit_NodeConnector>& element, int mode);
// The connector named by a pointed object's "_TechnoLinkAttr".
void g5r_publication_read_techno_link(const Kit_SmartPtr<Kit_Component>& component,
                                      const g5r_SpecObject* pointed,
                                      Kit_SmartPtr<Kit_NodeConnector>& element, int mode);
// The connector of a parameter named by a "_PointageTechno" text. 0.
int g5r_publication_read_parameter(const Kit_SmartPtr<Kit_Component>& component,
                                   const Kit_string& text,
                                   Kit_SmartPtr<Kit_NodeConnector>& element, int mode);

// One member object of a set: how it names its element (None without
// "SetObject" or "SetPath").
g5r_ElementPointer g5r_selection_member_read(const g5r_SpecObject* member, int mode);
// One publication object's pointing.
g5r_ElementPointer g5r_publication_pointing_read(const g5r_SpecObject* publication);
