// The CATIA tree read back from a host document: the input is the XML text
// of the "CATIATree" stream. It is read, written again and read once more;
// renumbering, groups and the text dump run over whatever was read.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "plugin/shell/cat5_cons_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CCat5ConsTree tree;
    tree.ReadXml(text.c_str());
    if (tree.root) {
        std::ostringstream out;
        tree.root->DumpText(out, "");
        tree.root->SetHidden(true);
    }
    tree.RenameGroup(0, "g");
    const std::string again = tree.WriteXml();
    CCat5ConsTree back;
    back.ReadXml(again.c_str());
    return 0;
}
