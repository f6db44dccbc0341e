// The data attributes of a block, read on past one that does not read.
// Attributes carry no length of their own, but the block's section does:
// after a failure the next attribute is looked for between the failure and
// the section end, as the first place where an attribute's name and a class
// with a layout stand and every attribute left then reads inside the block.
#include "kit/spec/g5r_spec_data_layouts.h"
#include "kit/spec/g5r_spec_reader.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

// Trial reads a block may cost: each reads at most the block, so a block
// crafted to look like attributes everywhere stays linear in its length.
constexpr int kMaxTrials = 64;

// A string-table reference at the cursor, read; null for anything else (a
// new text would grow the table, and attributes in a framed stream name
// theirs by reference).
g5r_SpecStringPtr TableReference(G5r_SpecReader& reader)
{
    if (reader.Cursor().PeekByte() < 50) return nullptr;
    const int index = reader.ReadStringIndex();
    return index < 0 ? nullptr : reader.StringAt(index);
}

}  // namespace

void G5r_SpecReader::ReadDataAttributes(g5r_SpecObject& object, std::int32_t count)
{
    BaseReader& r = *base_;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t at = r.Offset();
        const std::size_t references = object.references.size();
        auto attribute = std::make_unique<g5r_SpecAttribute>();
        try {
            ReadDataAttribute(*attribute, object);
        } catch (const g5r_SpecClassError&) {
            throw;
        } catch (const g5r_ReadError& error) {
            if (recordEnd_ < 0) throw;
            const std::int64_t next = FindNextDataAttribute(at + 1, count - i - 1);
            if (next < 0) throw;
            object.references.resize(references);
            const std::string name = attribute->name ? attribute->name->text : std::string();
            const std::string type =
                attribute->typeNames.empty() ? std::string() : attribute->typeNames[0]->text;
            diagnostics_.Report(
                g5r_SpecDiagKind::DataAttributeLeftOut, at,
                g5r_format("spec stream: data attribute \"%s\" of class \"%s\" at 0x%llx is "
                           "left out (%s); its block reads on at 0x%llx",
                           name.c_str(), type.c_str(), static_cast<unsigned long long>(at),
                           error.what(), static_cast<unsigned long long>(next)));
            r.Seek(next);
            continue;
        }
        g5r_spec_object_add_attribute(object, std::move(attribute));
    }
}

std::int64_t G5r_SpecReader::FindNextDataAttribute(std::int64_t from, std::int32_t left)
{
    BaseReader& r = *base_;
    const std::int64_t limit = Limit();
    if (left <= 0) return limit;
    // Trials read inside the block alone, within an item budget of its
    // bytes, and leave no trace: the window, the strings they entered and
    // the items they charged are given back.
    struct Restore {
        G5r_SpecReader& reader;
        BaseReader::StateInfos window;
        std::size_t strings;
        std::int64_t budget;
        ~Restore()
        {
            reader.strings_.resize(strings);
            reader.itemBudget_ = budget;
            reader.base_->RestoreState(window);
        }
    } restore{*this, {}, strings_.size(), itemBudget_};
    r.SaveState(restore.window);
    r.Init(r.Begin(), static_cast<std::uint32_t>(limit));
    int trials = 0;
    for (std::int64_t at = from; at < limit && trials < kMaxTrials; ++at) {
        r.Seek(at);
        try {
            const g5r_SpecStringPtr name = TableReference(*this);
            const g5r_SpecStringPtr type = name ? TableReference(*this) : nullptr;
            if (!type || !g5r_data_layout_for(g5r_spec_type_of_name(type->text.c_str()))) continue;
            ++trials;
            r.Seek(at);
            itemBudget_ = limit - at;
            g5r_SpecObject scratch;
            for (std::int32_t k = 0; k < left; ++k) {
                g5r_SpecAttribute attribute;
                ReadDataAttribute(attribute, scratch);
            }
            return at;
        } catch (const g5r_ReadError&) {
        }
        strings_.resize(restore.strings);
    }
    return -1;
}
