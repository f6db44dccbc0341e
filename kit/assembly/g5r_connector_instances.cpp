#include "kit/assembly/g5r_connector_instances.h"

#include <cstdint>
#include <string>

#include "kit/base/kit_tab.h"
#include "kit/model/kit_connector.h"

namespace {

// The decimal number that leads "n rest" (the geometry decoding of a
// pointing: the element's number, a blank, its text); false for any other
// text or a number outside 32 bits.
bool LeadingNumber(const std::u16string& text, std::int32_t& number)
{
    std::size_t at = text.size() > 0 && text[0] == u'-' ? 1 : 0;
    const std::size_t digits = at;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10 + (text[at] - u'0');
        if (value > (std::int64_t{1} << 31)) return false;
    }
    if (at == digits || at >= text.size() || text[at] != u' ') return false;
    if (digits == 1) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

Kit_StatusValue g5r_product_attach_instance(const Kit_SmartPtr<Kit_Connector>& connector)
{
    if (!connector || !connector->GetPart() || connector->GetElementIds().size() > 0) return -1;
    const Kit_string name = connector->GetElementName();
    const std::u16string text = name.w_str() != nullptr ? std::u16string(name.w_str()) : u"";
    std::int32_t number = 0;
    if (!LeadingNumber(text, number)) return -1;
    Kit_tab<int> ids;
    ids.push_back(number);
    connector->SetElementIds(ids);
    return 0;
}
