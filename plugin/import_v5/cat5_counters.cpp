/*
 * Keeps per-category tallies of imported and failed items plus sub-counts keyed by text. Writes to
 * a category outside the valid range are dropped and reads of one give 0, so callers need no check
 * of their own. Tables from separate passes can be summed into one, which is then asked whether
 * the import brought in anything.
 */
#include "plugin/import_v5/cat5_counters.h"

void Cat5ImportCounters::AddImported(int category, int n)
{
    if (Valid(category)) m_categories[category].imported += n;
}

void Cat5ImportCounters::AddFailed(int category, int n)
{
    if (Valid(category)) m_categories[category].failed += n;
}

void Cat5ImportCounters::AddSubCount(int category, const std::string& text, int n)
{
    if (Valid(category)) m_categories[category].sub[text] += n;
}

int Cat5ImportCounters::GetImported(int category) const
{
    return Valid(category) ? m_categories[category].imported : 0;
}

int Cat5ImportCounters::GetFailed(int category) const
{
    return Valid(category) ? m_categories[category].failed : 0;
}

int Cat5ImportCounters::GetSubCount(int category, const std::string& text) const
{
    if (!Valid(category)) return 0;
    const auto& sub = m_categories[category].sub;
    // A lookup with find leaves the map as it is; operator[] would add an empty entry and could
    // not be used in a const method.
    const auto it = sub.find(text);
    return it == sub.end() ? 0 : it->second;
}

int Cat5ImportCounters::GetCount(int category) const
{
    if (!Valid(category)) return 0;
    const Category& c = m_categories[category];
    int total = c.imported + c.failed;
    for (const auto& [text, n] : c.sub) total += n;
    return total;
}

void Cat5ImportCounters::AddTable(const Cat5ImportCounters& other)
{
    for (int i = 0; i < kCat5Categories; ++i) {
        m_categories[i].imported += other.m_categories[i].imported;
        m_categories[i].failed += other.m_categories[i].failed;
        for (const auto& [text, n] : other.m_categories[i].sub) m_categories[i].sub[text] += n;
    }
}

bool cat5_BroughtAny(const Cat5ImportCounters& counters)
{
    for (int category = 0; category < kCat5Categories; ++category) {
        if (counters.GetImported(category) > 0) return true;
    }
    // Failures alone do not count as a result, but a solid kept under this sub-count does, even
    // with every imported count at 0.
    return counters.GetSubCount(CAT5_SOLIDS, "withFaults") > 0;
}
