/*
 * Keeps the CATIA structure tree in memory, numbers its items, and moves it to and from XML in a
 * stream of the host document. Saving runs from SaveToFile through WriteXml, which assigns the
 * missing ids before the items write themselves; loading runs from LoadFromFile through ReadXml,
 * which numbers again at the end. The reader walks siblings with a cursor that only moves forward,
 * so it depends on the element order the writer produces. Items refer to host entities by id
 * alone, and point coordinates are looked up in the host on demand.
 */
#include "plugin/shell/cat5_cons_tree.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/host/host_db.h"
#include "plugin/shell/catia_tree_page.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/named_streams.h"

namespace {

// Leading blanks and a sign allowed; text that is no number gives 0.
std::int32_t ToInt(const char* text)
{
    // Parsing stops at the first character that is no digit, so "12ab" gives 12.
    const long value = std::strtol(text, nullptr, 10);
    // A long may be wider than 32 bits; "3000000000" becomes 2147483647 instead of wrapping to a
    // negative id.
    return static_cast<std::int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Every id is followed by a comma, the last one too, because cat5_ReadIdList takes only what
// stands before a comma: 3 and 7 become "3,7,".
std::string IdText(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (std::int32_t id : ids) text += std::to_string(id) + ",";
    return text;
}

// The next sibling element of that name after the cursor; the cursor moves
// there when one is found.
bool Find(const pugi::xml_node& parent, pugi::xml_node* cursor, const char* name)
{
    // An empty cursor starts at the first child. When nothing is found the cursor stays where it
    // was, so a search for an optional element does not use up the siblings after it.
    pugi::xml_node n = *cursor ? cursor->next_sibling() : parent.first_child();
    for (; n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) {
            *cursor = n;
            return true;
        }
    }
    return false;
}

// Numbers items in two walks over the same tree: the first finds the highest id, the second hands
// out the ids above it. Stored ids are kept: 5, -1, -1 becomes 5, 6, 7.
class NodeIdVisitor : public CCat5TreeItem::Visitor {
public:
    void Visit(CCat5TreeItem& item) override
    {
        if (!second_pass) {
            counter = std::max(counter, item.id);
        } else if (item.id == -1 && counter < std::numeric_limits<std::int32_t>::max()) {
            // A stored id at the top of the range leaves later items without
            // one rather than wrapping round to ids already taken.
            item.id = ++counter;
        }
    }
    // Starting at -1 makes the first id 0 in a tree that has none yet.
    std::int32_t counter = -1;
    bool second_pass = false;
};

}  // namespace

// Text after the last comma is dropped, so "3,7,9" gives 3 and 7, and an empty piece between
// commas counts as 0. Null gives an empty list.
std::vector<std::int32_t> cat5_ReadIdList(const char* text)
{
    std::vector<std::int32_t> out;
    if (text == nullptr) return out;
    const char* start = text;
    for (const char* comma = std::strchr(start, ','); comma != nullptr;
         comma = std::strchr(start, ',')) {
        out.push_back(ToInt(std::string(start, comma).c_str()));
        start = comma + 1;
    }
    return out;
}

void CCat5TreeItem::Accept(Visitor& visitor)
{
    // Pre-order without recursion, so that any depth is safe.
    std::vector<CCat5TreeItem*> stack{this};
    while (!stack.empty()) {
        CCat5TreeItem* item = stack.back();
        stack.pop_back();
        // The children are read after the visit, so a visitor sees its own changes to them; items
        // already on the stack are plain pointers and must stay alive until their turn.
        visitor.Visit(*item);
        // Pushed last to first, so that the first child is popped, and visited, first.
        for (auto it = item->children.rbegin(); it != item->children.rend(); ++it) {
            if (*it) stack.push_back(it->get());
        }
    }
}

// Reaches the item itself and its whole subtree, as SetHidden does.
void CCat5TreeItem::SetMark(std::int32_t value)
{
    struct Marker : Visitor {
        std::int32_t v;
        void Visit(CCat5TreeItem& item) override { item.mark = v; }
    } marker;
    marker.v = value;
    Accept(marker);
}

void CCat5TreeItem::SetHidden(bool value)
{
    struct Hider : Visitor {
        bool v = false;
        void Visit(CCat5TreeItem& item) override { item.hidden = v; }
    } hider;
    hider.v = value;
    Accept(hider);
}

const std::pair<std::string, std::string>& CCat5TreeItem::GetParam(unsigned index) const
{
    // An index out of range throws std::out_of_range.
    return parameters.at(index);
}

bool CCat5TreeItem::GetPointPosition(double point[3]) const
{
    // An item with several entities, or with none, has no single position; point is written only
    // on success.
    if (geometry_ids.size() != 1) return false;
    db_list_ent_type* handle = mc_FindEntityById(geometry_ids[0], true);
    ent e;
    if (handle == nullptr || get_ent_from_eptr(handle, &e) != 0 || e.kind != ENT_POINT) {
        return false;
    }
    for (int c = 0; c < 3; ++c) point[c] = e.pt.x[c];
    return true;
}

void CCat5TreeItem::DumpText(std::ostream& out, const std::string& prefix) const
{
    out << prefix << name << ";";
    // A lone parameter named like its item is printed on the item's own line: "Length" holding
    // "Length" = "25" gives "Length;25" and no (P) line.
    const bool own = parameters.size() == 1 && parameters[0].first == name;
    if (own) out << parameters[0].second;
    out << "\n";
    if (!own) {
        for (const auto& [key, value] : parameters) {
            out << prefix << "    (P) " << key << ";" << value << "\n";
        }
    }
    for (const auto& child : children) {
        if (child) child->DumpText(out, prefix + "    ");
    }
}

void CCat5TreeItem::DumpPositions(std::ostream& out) const
{
    double p[3];
    const bool own = GetPointPosition(p);
    if (own) out << name << "," << p[0] << "," << p[1] << "," << p[2] << "\n";
    bool heading = false;
    for (const auto& child : children) {
        if (!child) continue;
        double q[3];
        // The coordinates in q serve only as a test; the child prints its own line in the call
        // below. Once the heading is out, the host lookup is skipped.
        if (!own && !heading && child->GetPointPosition(q)) {
            out << name << "\n";
            heading = true;
        }
        child->DumpPositions(out);
    }
}

void CCat5TreeItem::WriteXml(pugi::xml_node& parent) const
{
    pugi::xml_node node = parent.append_child("Node");
    node.append_attribute("name") = name.c_str();
    // The type and the hidden flag are left out when unset; ReadXml takes their absence as empty
    // and false.
    if (!type.empty()) node.append_attribute("type") = type.c_str();
    if (hidden) node.append_attribute("hidden") = "true";
    node.append_attribute("id") = std::to_string(id).c_str();
    // The order geom_ids, param, Node is the one ReadXml expects, since its cursor never goes
    // back.
    if (!geometry_ids.empty()) {
        node.append_child("geom_ids").text() = IdText(geometry_ids).c_str();
    }
    for (const auto& [key, value] : parameters) {
        pugi::xml_node param = node.append_child("param");
        param.append_attribute("name") = key.c_str();
        param.append_attribute("value") = value.c_str();
    }
    for (const auto& child : children) {
        if (child) child->WriteXml(node);
    }
}

std::shared_ptr<CCat5TreeItem> CCat5TreeItem::ReadXml(const pugi::xml_node& parent,
                                                      pugi::xml_node* cursor, int depth)
{
    if (!Find(parent, cursor, "Node")) return nullptr;
    const pugi::xml_node node = *cursor;
    auto item = std::make_shared<CCat5TreeItem>();
    item->name = node.attribute("name").value();
    item->type = node.attribute("type").value();
    item->hidden = std::strcmp(node.attribute("hidden").value(), "true") == 0;
    const char* id = node.attribute("id").value();
    // An item without a stored id keeps -1, which UpdateNodesId later replaces.
    if (*id != '\0') item->id = ToInt(id);
    pugi::xml_node inner;
    // One cursor serves all three searches. If there is no geom_ids it is still empty, and the
    // parameters are looked for from the first child.
    if (Find(node, &inner, "geom_ids")) item->geometry_ids = cat5_ReadIdList(inner.text().get());
    while (Find(node, &inner, "param")) {
        item->parameters.emplace_back(inner.attribute("name").value(),
                                      inner.attribute("value").value());
    }
    // A hostile document may nest without end: deeper items are left out.
    if (depth < kMaxTreeDepth) {
        while (auto child = ReadXml(node, &inner, depth + 1)) item->children.push_back(child);
    }
    return item;
}

std::string CCat5ConsTree::GetTypeName() const
{
    switch (doc_type) {
        case kPart:
            return "CATPART";
        case kProduct:
            return "CATPRODUCT";
        case kV4:
            return "CATIAV4";
        default:
            return "UNKOWN";
    }
}

// Any text but the three known names gives kNone, so the default word of GetTypeName reads back as
// kNone too.
void CCat5ConsTree::SetTypeFromName(const std::string& name)
{
    doc_type = name == "CATPART"      ? kPart
               : name == "CATPRODUCT" ? kProduct
               : name == "CATIAV4"    ? kV4
                                      : kNone;
}

void CCat5ConsTree::UpdateNodesId()
{
    if (!root) return;
    NodeIdVisitor visitor;
    root->Accept(visitor);
    // The highest id must be known for the whole tree before the first new one is given, or a
    // later item could already hold it.
    visitor.second_pass = true;
    root->Accept(visitor);
}

std::string CCat5ConsTree::WriteXml()
{
    UpdateNodesId();
    pugi::xml_document doc;
    pugi::xml_node top = doc.append_child("Root");
    top.append_attribute("version") = "1.1";
    top.append_attribute("type") = GetTypeName().c_str();
    pugi::xml_node tree = top.append_child("Cat5ConsTree");
    if (root) root->WriteXml(tree);
    pugi::xml_node list = top.append_child("SelectionGroups");
    for (const auto& group : groups) {
        if (!group) continue;
        pugi::xml_node g = list.append_child("SelectionGroup");
        g.append_attribute("name") = group->name.c_str();
        g.text() = IdText(group->ids).c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

void CCat5ConsTree::ReadXml(const char* text)
{
    pugi::xml_document doc;
    doc.load_string(text != nullptr ? text : "");
    pugi::xml_node top_cursor;
    // Text without a Root element leaves the tree as it was.
    if (!Find(doc, &top_cursor, "Root")) return;
    const pugi::xml_node top = top_cursor;
    SetTypeFromName(top.attribute("type").value());
    root.reset();
    pugi::xml_node cursor;
    if (Find(top, &cursor, "Cat5ConsTree")) {
        pugi::xml_node inner;
        root = CCat5TreeItem::ReadXml(cursor, &inner, 0);
    }
    // The search goes on from the Cat5ConsTree element, so the groups are found only after it,
    // where WriteXml puts them.
    if (Find(top, &cursor, "SelectionGroups")) {
        pugi::xml_node g;
        while (Find(cursor, &g, "SelectionGroup")) {
            auto group = std::make_shared<CCat5TreeGroup>();
            group->name = g.attribute("name").value();
            group->ids = cat5_ReadIdList(g.text().get());
            groups.push_back(group);
        }
    }
    UpdateNodesId();
}

void CCat5ConsTree::SaveToFile()
{
    std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile(kCatiaTreeStream, 1));
    if (!stream) return;
    const std::string xml = WriteXml();
    // The extra byte is the string's closing zero, which marks the end of the text for the reader.
    stream->Write(reinterpret_cast<const uint8_t*>(xml.c_str()),
                  static_cast<unsigned>(xml.size() + 1));
}

// The result is never null: a stream that is missing or empty gives a tree of type kNone without a
// root.
std::shared_ptr<CCat5ConsTree> CCat5ConsTree::LoadFromFile()
{
    auto tree = std::make_shared<CCat5ConsTree>(kNone);
    std::unique_ptr<CMCDBFile> stream(mc_OpenDBFile(kCatiaTreeStream, 0));
    if (!stream) return tree;
    std::vector<uint8_t> bytes;
    if (stream->Read(bytes) <= 0 || bytes.empty()) return tree;
    bytes.push_back(0);  // reading stops at the stored zero byte, or here
    tree->ReadXml(reinterpret_cast<const char*>(bytes.data()));
    return tree;
}

std::shared_ptr<CCat5TreeGroup> CCat5ConsTree::GetGroup(int index) const
{
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<std::size_t>(index) >= groups.size()) return nullptr;
    return groups[static_cast<std::size_t>(index)];
}

// Group names act as keys: a group of the same name is replaced in place and keeps its index,
// otherwise the new one goes to the end. The pointer itself is stored, so later changes by the
// caller show in the tree. A group without a name or ids is refused.
bool CCat5ConsTree::SetGroup(const std::shared_ptr<CCat5TreeGroup>& group)
{
    if (!group || group->name.empty() || group->ids.empty()) return false;
    for (auto& stored : groups) {
        if (stored && stored->name == group->name) {
            stored = group;
            return true;
        }
    }
    groups.push_back(group);
    return true;
}

void CCat5ConsTree::RenameGroup(int index, const std::string& name)
{
    std::shared_ptr<CCat5TreeGroup> group = GetGroup(index);
    if (!group) return;
    group->name = name;
    // Other groups that already bear the new name are dropped, which keeps names unique; the
    // indices of later groups may shift down.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [&](const std::shared_ptr<CCat5TreeGroup>& g) {
                                    return g && g != group && g->name == name;
                                }),
                 groups.end());
}

extern "C" int cat_GetCatiaTreeText(char* buffer, int size)
{
    // No exception may cross the C interface, so each one becomes -1.
    try {
        const std::shared_ptr<CCat5ConsTree> tree = CCat5ConsTree::LoadFromFile();
        std::ostringstream out;
        if (tree->root) {
            out << "  (" << tree->GetTypeName() << ")\n";
            tree->root->DumpText(out, "  ");
            for (const auto& group : tree->groups) {
                if (group)
                    out << "  group " << group->name << ": " << group->ids.size() << " nodes\n";
            }
        }
        const std::string text = out.str();
        if (buffer != nullptr && size > 0) {
            // A short buffer receives a cut text that still ends in a zero byte.
            std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
        }
        // The length leaves out the zero byte, so a caller can ask with a null buffer first and
        // then allocate one byte more. A document without a tree gives 0.
        return static_cast<int>(text.size());
    } catch (...) {
        return -1;
    }
}
