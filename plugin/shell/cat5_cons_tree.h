// The CATIA structure tree of the last import: items naming the parts of
// the CATIA document with the host entities made for each, the user's
// selection groups, and the kind of document; kept as XML in the host
// document's "CATIATree" stream.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

class CCat5TreeItem {
public:
    class Visitor {
    public:
        virtual ~Visitor() = default;
        virtual void Visit(CCat5TreeItem& item) = 0;
    };

    std::string name;
    std::string type;
    std::int32_t mark = 0;  // display flags of the tree control; never stored
    bool hidden = false;
    std::int32_t id = -1;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::int32_t> geometry_ids;
    std::vector<std::shared_ptr<CCat5TreeItem>> children;

    void Accept(Visitor& visitor);
    void SetMark(std::int32_t value);
    void SetHidden(bool value);
    // The index must be below the number of parameters.
    const std::pair<std::string, std::string>& GetParam(unsigned index) const;
    // The coordinates of the item's single host point.
    bool GetPointPosition(double point[3]) const;
    void DumpText(std::ostream& out, const std::string& prefix) const;
    // "name,x,y,z" for every item of the subtree that is a host point; an
    // item that is none is named on a line of its own before its first
    // child that is one. The stream's number format is the caller's.
    void DumpPositions(std::ostream& out) const;

    void WriteXml(pugi::xml_node& parent) const;
    // The next "Node" among the siblings after `*cursor` (from the first
    // child of `parent` when the cursor is empty), null when there is none.
    // Nodes nested deeper than kMaxTreeDepth are skipped.
    static std::shared_ptr<CCat5TreeItem> ReadXml(const pugi::xml_node& parent,
                                                  pugi::xml_node* cursor, int depth);
};

struct CCat5TreeGroup {
    std::string name;
    std::vector<std::int32_t> ids;
};

// Deepest item read back from a document.
constexpr int kMaxTreeDepth = 256;

class CCat5ConsTree {
public:
    enum DocType : std::int32_t { kNone = 0, kPart = 1, kProduct = 2, kV4 = 3 };

    explicit CCat5ConsTree(std::int32_t type = kNone) : doc_type(type) {}

    std::shared_ptr<CCat5TreeItem> root;
    std::vector<std::shared_ptr<CCat5TreeGroup>> groups;
    std::int32_t doc_type = kNone;

    std::string GetTypeName() const;
    void SetTypeFromName(const std::string& name);
    void UpdateNodesId();
    // The XML text, without declaration; renumbers first.
    std::string WriteXml();
    void ReadXml(const char* text);
    // Into the host document's "CATIATree" stream, ending in one zero byte.
    void SaveToFile();
    static std::shared_ptr<CCat5ConsTree> LoadFromFile();

    std::shared_ptr<CCat5TreeGroup> GetGroup(int index) const;
    bool SetGroup(const std::shared_ptr<CCat5TreeGroup>& group);
    void RenameGroup(int index, const std::string& name);
};

// The decimal ids before each comma of a text.
std::vector<std::int32_t> cat5_ReadIdList(const char* text);

// The stored tree of the host document as indented text (for the host
// program); snprintf-like: the full length, -1 on failure.
extern "C" int cat_GetCatiaTreeText(char* buffer, int size);
