/*
 * Builds the texts of relations and boolean parameters from their arguments alone, with no shared
 * state. The formula builder copies the body and puts in an input text wherever a complete token
 * with a valid number stands.
 */
#include "kit/spec/g5r_relation_text.h"

std::u16string g5r_relation_formula_text(const std::u16string& output, const std::u16string& body,
                                         const std::vector<std::u16string>& inputs)
{
    std::u16string text = output + u" = ";
    std::size_t p = 0;
    while (p < body.size()) {
        if (body[p] == u'#') {
            // A token: '#', a number without leading zero, '_'.
            std::size_t q = p + 1;
            std::size_t number = 0;
            // Nine digits at most are taken, so the number cannot overflow; a longer one fails the
            // '_' test.
            while (q < body.size() && q - p <= 9 && body[q] >= u'0' && body[q] <= u'9') {
                number = number * 10 + static_cast<std::size_t>(body[q] - u'0');
                ++q;
            }
            const bool digits = q > p + 1 && body[p + 1] != u'0';
            if (digits && q < body.size() && body[q] == u'_' && number >= 1 &&
                number <= inputs.size()) {
                text += inputs[number - 1];
                p = q + 1;
                continue;
            }
        }
        // A '#' that starts no valid token is copied alone, so "##1_" keeps its first '#' and
        // still replaces "#1_".
        text += body[p];
        ++p;
    }
    return text;
}

bool g5r_relation_copies_first_input(const std::u16string& body, std::size_t inputCount)
{
    // Without inputs there is nothing to copy.
    return body == u"#1_ " && inputCount > 0;
}

std::u16string g5r_parameter_boolean_text(const std::u16string& value)
{
    if (value == u"2") {
        return u"true";
    }
    if (value == u"1") {
        return u"false";
    }
    return value;
}
