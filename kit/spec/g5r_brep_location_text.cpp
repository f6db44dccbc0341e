/*
 * Expands a compact location label by writing object ids in hexadecimal after its marks. The
 * object version gathers the label characters and the linked ids, then hands both to the text
 * version, which walks the label once and takes the next id at each mark.
 */
#include "kit/spec/g5r_brep_location_text.h"

#include <cstdio>

#include "kit/spec/g5r_spec_object.h"

namespace {

std::u16string Hex(std::int32_t id, const char* format)
{
    // The longest text used here, the error message with its one-digit code, needs 30 characters
    // and the terminator; snprintf would cut a longer one.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(id));
    return {buffer, buffer + std::char_traits<char>::length(buffer)};
}

}  // namespace

int g5r_short_brep_location_text(const std::u16string& label,
                                 const std::vector<std::int32_t>& links, std::u16string& text)
{
    // Cleared before label is read, so the two must be different strings.
    text.clear();
    // Links are used up in order, one per mark; any left over at the end are ignored.
    std::size_t k = 0;
    bool pending = false;
    bool hash = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char16_t c = label[i];
        if (!hash && c == u'E' && i > 0 && label[i - 1] == u'(') {
            text += u'E';
            pending = true;
            continue;
        }
        if (pending) {
            pending = false;
            const char* format = nullptr;
            int error = 0;
            // The character after the mark picks the format, which already contains that
            // character: "(E,1)" with id 26 becomes "(E,1A,1)". Any other character is copied and
            // uses no link.
            switch (c) {
                case u',':
                    format = ",%X,";
                    error = 1;
                    break;
                case u')':
                    format = ",%X)";
                    error = 2;
                    break;
                case u'(':
                    format = ",%X,(";
                    error = 3;
                    break;
                case u'#':
                    format = ",%X,#";
                    error = 4;
                    break;
                default:
                    break;
            }
            if (format == nullptr) {
                text += c;
                continue;
            }
            if (k >= links.size()) {
                // Replaces the part built so far, so a caller must check the result before using
                // the text.
                text = Hex(error, "Erreur readShortBRepLocation %d");
                return -1;
            }
            text += Hex(links[k++], format);
            hash = hash || c == u'#';
            continue;
        }
        if (c == u'#') {
            text += c;
            hash = true;
            continue;
        }
        text += c;
        if (hash && (c == u'(' || c == u')' || c == u',')) {
            hash = false;
        }
    }
    return 0;
}

int g5r_short_brep_location_of(const g5r_SpecObject* location, std::u16string& text)
{
    text.clear();
    g5r_SpecAttribute* label = nullptr;
    g5r_SpecAttribute* specList = nullptr;
    if (g5r_spec_find_attribute(location, "_Label", label) != 1 ||
        g5r_spec_find_attribute(location, "_SpecList", specList) != 1 ||
        g5r_spec_attribute_get_value(specList, 0, g5r_kValueObjectLink) != 1) {
        return -1;
    }
    std::u16string characters;
    for (const g5r_SpecValue& value : label->values) {
        // Only the low byte counts: 0x141 gives 'A'.
        characters += static_cast<char16_t>(value.integer & 0xFF);
    }
    std::vector<std::int32_t> links;
    for (const g5r_SpecValue& value : specList->values) {
        // Skipped values leave no gap, so later ids move up to earlier marks.
        if (value.kind == g5r_kValueObjectLink && value.object != nullptr) {
            links.push_back(value.object->objectId);
        }
    }
    return g5r_short_brep_location_text(characters, links, text);
}
