/*
 * Keeps the keys unique in order of arrival and turns a text into a name without forbidden
 * characters.
 */
#include "kit/nurbs_approx/ci_attribut.h"

#include <algorithm>
#include <cstring>

namespace {

bool Forbidden(unsigned char c)
{
    if (c <= 32 || c >= 128) return true;
    return std::strchr("\"'()*,/;?`{|}", c) != nullptr;
}

}  // namespace

int Kit_Ci_ATTRIBUT::ajoute_cle(std::int32_t k)
{
    if (std::find(m_cles.begin(), m_cles.end(), k) != m_cles.end()) return 0;
    m_cles.push_back(k);
    return 1;
}

std::int32_t Kit_Ci_ATTRIBUT::cle(int i) const
{
    if (i < 1 || i > nb_cles()) return 0;
    return m_cles[static_cast<std::size_t>(i - 1)];
}

void Kit_Ci_ATTRIBUT::donne_nom(const char* text)
{
    m_nom.reset();
    if (text == nullptr) return;
    // Only the tail is cut here; leading forbidden characters drop out below, because no
    // underscore is added while the name is empty.
    std::size_t end = std::strlen(text);
    while (end > 0 && Forbidden(static_cast<unsigned char>(text[end - 1]))) --end;
    if (end == 0) return;
    std::string name;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!Forbidden(c)) {
            name += static_cast<char>(c);
        } else if (!name.empty()) {
            // One underscore per character, without merging: "(a, b)" becomes "a__b".
            name += '_';
        }
    }
    m_nom = name;
}
