#pragma once
// Kit_Reader: the interface of every file-format reader. The session keeps a
// table of reader slots, picks the slot from the format detected for a path
// and drives the reader only through these operations.

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"

class Kit_Component;
class Kit_Entity;
class Kit_MainDoc;
class Kit_Node;
class Kit_NodeConnector;
class Kit_Object;
template <class T>
class Kit_tab;

class Kit_Reader {
public:
    Kit_Reader();
    virtual ~Kit_Reader();
    Kit_Reader(const Kit_Reader&) = delete;
    Kit_Reader& operator=(const Kit_Reader&) = delete;

    // Creates the document and reads the file into it; the document is null
    // on failure.
    virtual Kit_ErrorStatus OpenDocument(const Kit_string& path,
                                         Kit_SmartPtr<Kit_MainDoc>& document) = 0;
    // Reads a whole file into the given document and hands back its root.
    virtual Kit_ErrorStatus ReadDocument(const Kit_string& path,
                                         Kit_SmartPtr<Kit_MainDoc>& document,
                                         Kit_SmartPtr<Kit_Component>& root) = 0;
    // Fills a prototype's node table and hands back the root node.
    virtual Kit_ErrorStatus ReadComponent(const Kit_SmartPtr<Kit_Component>& component,
                                          Kit_SmartPtr<Kit_Node>& root) = 0;
    // The data of one node: bodies, meshes and annotation sets ...
    virtual void ReadNodeEntity(Kit_Node& node, Kit_SmartPtr<Kit_Object>& entity) = 0;
    // ... metadata, axis systems, layer information sets and features.
    virtual void ReadNodeObject(Kit_Node& node, Kit_SmartPtr<Kit_Object>& object) = 0;
    // The type code of a node's feature when the reader can tell it without
    // building the feature (kitFeatNone: the node has none), so that a walk
    // builds only the features it wants; -1, by default, when it cannot.
    virtual int ReadNodeFeatureType(Kit_Node& node);
    virtual Kit_ErrorStatus EndComponent(const Kit_SmartPtr<Kit_Component>& component) = 0;
    virtual int ReservedHook() = 0;
    virtual void EndDocument() = 0;
    // Resolves a node connector into entities; not provided by default.
    virtual Kit_ErrorStatus ReadNodeConnector(const Kit_SmartPtr<Kit_NodeConnector>& connector,
                                              Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);

protected:
    Kit_string m_name;
};

// The process-wide reader pointers from which a starting session fills its
// table. Slot 10 has none. Registering hands the reader over: false (and the
// caller keeps it) for slot 10 or a slot outside 0 to 23.
bool kit_register_reader(int slot, Kit_Reader* reader);
Kit_Reader* kit_registered_reader(int slot);
// Deletes the registered readers that no session holds (tests and reset).
void kit_delete_registered_readers();
