/*
 * Makes document text valid UTF-8 before it is shown or written out. A scanner measures the
 * sequence at each position; good sequences are copied and bad bytes replaced, with a log warning
 * when that happens. The tree walk applies this to item names and parameters.
 */
#include "plugin/import_v5/cat5_text.h"

#include <cstdint>
#include <vector>

#include "plugin/import_v5/cat5_log.h"
#include "plugin/shell/cat5_cons_tree.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the valid sequence at `at`, or 0.
std::size_t ValidSequence(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the bounds of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong form
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Must precede the reads below: E2 82 at the end of the text needs three bytes but has two.
    if (bytes.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string cat5_ValidUtf8(std::string_view bytes, int* replaced)
{
    std::string out;
    out.reserve(bytes.size());
    int count = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = ValidSequence(bytes, at);
        if (length == 0) {
            out += kReplacement;
            ++count;
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 becomes two U+FFFD and "A".
            ++at;
            continue;
        }
        out.append(bytes.substr(at, length));
        at += length;
    }
    if (replaced != nullptr) *replaced = count;
    return out;
}

std::string cat5_ShownText(const std::string& text, const std::string& what,
                           const std::string& where)
{
    int replaced = 0;
    std::string valid = cat5_ValidUtf8(text, &replaced);
    if (replaced > 0) {
        cat5_LogWarning("%s \"%s\"%s is not valid UTF-8: %d byte%s shown as U+FFFD", what.c_str(),
                        valid.c_str(), where.c_str(), replaced, replaced == 1 ? "" : "s");
    }
    return valid;
}

void cat5_MakeTreeTextValid(CCat5TreeItem& root)
{
    // Without recursion: a tree is as deep as the document makes it.
    std::vector<CCat5TreeItem*> open{&root};
    while (!open.empty()) {
        CCat5TreeItem* item = open.back();
        open.pop_back();
        // Cleaned first, because the warnings about its parameters quote this name.
        item->name = cat5_ShownText(item->name, "the tree item");
        const std::string of = " of the tree item \"" + item->name + "\"";
        for (auto& [name, value] : item->parameters) {
            name = cat5_ShownText(name, "the parameter name", of);
            value = cat5_ShownText(value, "the value", " of the parameter \"" + name + "\"" + of);
        }
        for (const auto& child : item->children) {
            if (child != nullptr) open.push_back(child.get());
        }
    }
}
