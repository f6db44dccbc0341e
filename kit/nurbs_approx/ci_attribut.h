#pragma once
// The attribute block a library object may refer to: numbers, a set of
// integer keys in the order they were added, and a cleaned name. Nothing
// here creates one; duplicates of objects copy it exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Kit_Ci_ATTRIBUT {
public:
    std::int32_t numero = -1;
    std::int32_t entier = 0;
    double reel = 0.0;
    std::int32_t entier_2 = 0;
    std::int32_t numero_2 = -1;

    // 0 when k is a key already, else appended and 1.
    int ajoute_cle(std::int32_t k);
    // The i-th key from 1; 0 out of range.
    std::int32_t cle(int i) const;
    int nb_cles() const { return static_cast<int>(m_cles.size()); }
    // Forbidden characters dropped at the ends and "_" inside; a null or
    // all-forbidden text leaves no name.
    void donne_nom(const char* text);
    const std::optional<std::string>& nom() const { return m_nom; }

private:
    std::vector<std::int32_t> m_cles;
    std::optional<std::string> m_nom;
};
