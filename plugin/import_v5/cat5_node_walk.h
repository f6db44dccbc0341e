// Walks of a component's node tree: the statistics walk that counts the
// bodies to import, and the import walk that hands each node to the
// translator of its kind and builds the part's branch of the CATIA tree.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "plugin/shell/cat5_cons_tree.h"

class Kit_MetaData;
class Kit_feat;
class Kit_Node;

// Deepest node tree walked; deeper nodes are left out and logged.
constexpr int kMaxNodeDepth = 512;

class Cat5NodeWalker {
public:
    virtual ~Cat5NodeWalker() = default;
    virtual int Walk(const Kit_SmartPtr<Kit_Node>& root);
    virtual void OnNodeBegin(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnNodeEnd(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnBody(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnAnnotationSet(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnDrawing(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnMesh(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnAxisSystem(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnLayerInfos(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnKinematics(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnMetaData(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnGroupingNode(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnFdt(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnFeatures(const Kit_SmartPtr<Kit_feat>&) {}
    virtual void OnChildrenBegin(const Kit_SmartPtr<Kit_Node>&) {}
    virtual void OnChildrenEnd(const Kit_SmartPtr<Kit_Node>&) {}

protected:
    // Whether the walk reads each node's feature (a read of the feature
    // tree per node: only walks that use it pay for it).
    virtual bool WantsFeatures() const { return false; }
    // Whether the walk uses features of that type code: the others are
    // never built (building a feature reads its results and records).
    virtual bool WantsFeatureType(int) const { return true; }
    void Visit(const Kit_SmartPtr<Kit_Node>& node, int depth);

private:
    // Nodes still to be visited by this walk. A node listed by several
    // parents (a container met again in the feature tree) is visited once
    // per path: a damaged tree that lists nodes many times over ends here.
    std::int64_t visits_left_ = 0;
    bool cut_ = false;
};

// What a body node reads: its data id, and whether that id names an object
// of the results stream rather than of the part's own geometry stream. Two
// nodes of one component with the same identity read the same faces.
using Cat5BodyIdentity = std::pair<int, int>;
Cat5BodyIdentity cat5_BodyIdentity(const Kit_SmartPtr<Kit_Node>& node);

class Cat5NodeStats : public Cat5NodeWalker {
public:
    int Walk(const Kit_SmartPtr<Kit_Node>& root) override;
    void OnBody(const Kit_SmartPtr<Kit_Node>& node) override;
    int body_count = 0;

private:
    std::set<Cat5BodyIdentity> counted_;
};

class Cat5NodeImporter : public Cat5NodeWalker {
public:
    int Walk(const Kit_SmartPtr<Kit_Node>& root) override;
    void OnNodeEnd(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnBody(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnMesh(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnAxisSystem(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnLayerInfos(const Kit_SmartPtr<Kit_Node>& node) override;
    // The host takes annotation sets only through the model-based-definition
    // add-in: with the add-in loaded each set is handed over item by item;
    // otherwise it is named in the log and on the import's line as not
    // imported, with the reason.
    void OnAnnotationSet(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnChildrenBegin(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnChildrenEnd(const Kit_SmartPtr<Kit_Node>& node) override;
    void OnFeatures(const Kit_SmartPtr<Kit_feat>& feature) override;

    int body_count = 0;
    bool layer_names = false;
    std::string body_name;
    bool build_tree = false;
    std::shared_ptr<CCat5ConsTree> tree;
    std::vector<std::shared_ptr<CCat5TreeItem>> parents;

protected:
    bool WantsFeatures() const override;
    bool WantsFeatureType(int type) const override;

private:
    // Bodies of this walk already imported: a body two nodes name (a
    // feature and an element that both hold its result) comes once.
    std::set<Cat5BodyIdentity> imported_;
};

// A body node the part's tree shows (neither it nor a node above it hidden,
// or hidden ones taken as set) that holds what the settings take (faces,
// curves or points), and why none of it came when the part brought nothing.
struct Cat5ShownBody {
    std::string name;
    std::string why;
};
// The shown bodies below root, each node once: read only when the part
// brought nothing, to say what its tree shows that did not come. Reference
// planes are left out; a node the features left undecided (blanked status
// 2) counts, as it is not hidden.
std::vector<Cat5ShownBody> cat5_ShownBodies(const Kit_SmartPtr<Kit_Node>& root);
// "Wall.1, Wall.2 (why); Body.1 (why)": the names by reason, a few of them
// and the rest counted.
std::string cat5_ShownBodiesText(const std::vector<Cat5ShownBody>& bodies);

void cat5_AddMetaDataToItem(CCat5TreeItem& item, const Kit_SmartPtr<Kit_MetaData>& meta);
// Whether a node's blanked status lets it be imported.
bool cat5_NodeImported(const Kit_SmartPtr<Kit_Node>& node);
// Keeps the items that hold entities or parameters, or lead to such items.
bool cat5_PruneItem(CCat5TreeItem& item);
