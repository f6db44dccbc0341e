// Walks of a document's component tree: the statistics walk (is it an
// assembly, how many instances of each part) and the import walk, which
// places, reads, imports and summarises every prototype and builds the
// CATIA tree of the document.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/base/kit_smartptr.h"
#include "kit/base/kit_transfo.h"
#include "plugin/shell/cat5_cons_tree.h"

class Kit_Component;
class Kit_MainDoc;

// Deepest component tree walked (a product holding itself would be
// endless).
constexpr int kMaxComponentDepth = 64;
// Most components visited by one walk. A product used by several instances
// is walked once per instance, so a damaged or hostile structure that lists
// products many times over at each level would never end; real assemblies
// stay far below, as the product reader reads no more components than this.
constexpr long kMaxComponentVisits = 200000;

bool cat5_IsCATPartComponent(const Kit_SmartPtr<Kit_Component>& component);
// A .cgr, .NavRep or .3DRep document.
bool cat5_IsTessellatedComponent(const Kit_SmartPtr<Kit_Component>& component);

class Cat5ComponentTreeWalker {
public:
    virtual ~Cat5ComponentTreeWalker() = default;
    // 0, or -1003 without a root component.
    int Walk(const Kit_SmartPtr<Kit_MainDoc>& document);

    virtual void OnBegin(const Kit_SmartPtr<Kit_Component>&) {}
    virtual void OnEnd() {}
    virtual void OnInstance(const Kit_SmartPtr<Kit_Component>&) {}
    virtual bool OnPrototype(const Kit_SmartPtr<Kit_Component>&, bool) { return true; }
    virtual void OnVirtualComponent(const Kit_SmartPtr<Kit_Component>&) {}
    virtual void OnContainer(const Kit_SmartPtr<Kit_Component>&) {}
    virtual void OnChildrenBegin(const std::string&, int) {}
    virtual void OnChildrenEnd(const std::string&, int) {}

    bool IsAssembly() const { return is_assembly; }
    const std::string& RootPath() const { return root_path; }

protected:
    void Visit(const Kit_SmartPtr<Kit_Component>& component, int depth);

    std::set<int> visited;
    Kit_transfo placement;
    std::string root_path;
    bool is_assembly = false;
    int hidden_depth = 0;

private:
    long visits_left_ = 0;
    bool cut_ = false;
};

struct Cat5PartStats {
    std::string name;
    std::string path;
    int count = 0;
};

class Cat5ComponentTreeStats : public Cat5ComponentTreeWalker {
public:
    bool OnPrototype(const Kit_SmartPtr<Kit_Component>& component, bool visited) override;
    // File name and extension of the root path.
    std::string Title() const;
    std::map<std::string, Cat5PartStats> parts;
};

class Cat5ComponentTreeImporter : public Cat5ComponentTreeWalker {
public:
    void SetSelectedParts(const std::vector<std::string>& names);

    void OnBegin(const Kit_SmartPtr<Kit_Component>& root) override;
    void OnEnd() override;
    void OnInstance(const Kit_SmartPtr<Kit_Component>& component) override;
    bool OnPrototype(const Kit_SmartPtr<Kit_Component>& component, bool visited) override;
    void OnChildrenBegin(const std::string& name, int kind) override;
    void OnChildrenEnd(const std::string& name, int kind) override;
    virtual void PreparePart(const Kit_SmartPtr<Kit_Component>& component, bool visited);
    virtual void AddPartTreeItem(const Kit_SmartPtr<Kit_Component>& component, bool visited,
                                 const std::shared_ptr<CCat5ConsTree>& part_tree);

    std::set<std::string> selected;
    bool selection_active = false;
    int parts_done = 0;
    std::map<std::string, int> part_levels;
    int next_part_level = 0;
    std::shared_ptr<CCat5ConsTree> tree;
    std::vector<std::shared_ptr<CCat5TreeItem>> parents;
    std::string instance_name;
    // The tree handed to the CATIA tree page (and stored) by this walk.
    std::shared_ptr<CCat5ConsTree> stored_tree;
    // Why the document's own file could not be read; empty when it was.
    std::string root_not_read;
};

// "<file name> - [R<release>]", or the file name alone without a release.
std::string cat5_FormatFileTitle(const std::string& path, const char* release);
