// Seeds of the CATIA tree: trees written by the tree's own writer.
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_seeds.h"
#include "plugin/shell/cat5_cons_tree.h"

namespace {

// Turns two trees into seeds by taking the text of WriteXml byte for byte: one left as
// constructed, and one product tree filled with nested items, a parameter and a group. Items are
// held by shared pointers, so a part can be filled in before it is hung under the root.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::shared_ptr<CCat5TreeItem> Item(const std::string& name, std::vector<int> ids)
{
    auto item = std::make_shared<CCat5TreeItem>();
    item->name = name;
    item->geometry_ids = std::move(ids);
    return item;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::vector<std::uint8_t>> seeds;
    CCat5ConsTree empty;
    seeds.push_back(Bytes(empty.WriteXml()));
    CCat5ConsTree product(CCat5ConsTree::kProduct);
    product.root = Item("Root", {});
    auto part = Item("A.1", {1, 2, 3});
    part->type = "Prototype";
    part->hidden = true;
    part->parameters = {{"Mass", "2 kg"}};
    // Gives three levels, Root, A.1 and Body, with geometry ids 1 to 3 on the part and 4 on its
    // child.
    part->children.push_back(Item("Body", {4}));
    product.root->children.push_back(part);
    product.groups.push_back(std::make_shared<CCat5TreeGroup>(CCat5TreeGroup{"G", {0, 1}}));
    seeds.push_back(Bytes(product.WriteXml()));
    return WriteSeeds(argc, argv, seeds);
}
