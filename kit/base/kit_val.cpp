/*
 * Reads a tagged value by kind: the typed getters share one template that compares the variant's
 * active index with the kind asked for and reports the outcome through the status.
 */
#include "kit/base/kit_val.h"

Kit_Val::~Kit_Val() = default;

Kit_Val* Kit_Val::CheckedCast(Kit_Object* object) { return Kit_CheckedCastTo<Kit_Val>(object); }

bool Kit_Val::IsKindOf(const int& classId) const
{
    return classId == kClassId || Kit_Object::IsKindOf(classId);
}

template <int I, class R>
R Kit_Val::Get(Kit_StatusValue& status, const R& fallback) const
{
    // Testing the index first keeps std::get from throwing on a mismatch. An int asked for as a
    // double gives 0.0 and an invalidated status. The Kind numbers must therefore follow the order
    // of the variant's alternatives.
    if (m_payload.index() != I) {
        status.invalidate();
        return fallback;
    }
    status.clear();
    return std::get<I>(m_payload);
}

int Kit_Val::GetInt(Kit_StatusValue& status) const { return Get<kInt>(status, 0); }

char Kit_Val::GetChar(Kit_StatusValue& status) const { return Get<kChar>(status, '\0'); }

double Kit_Val::GetDouble(Kit_StatusValue& status) const { return Get<kDouble>(status, 0.0); }

Kit_string Kit_Val::GetString(Kit_StatusValue& status) const
{
    return Get<kString>(status, Kit_string(""));
}

Kit_RGB Kit_Val::GetRGB(Kit_StatusValue& status) const { return Get<kColor>(status, Kit_RGB()); }

Kit_pnt Kit_Val::GetPnt(Kit_StatusValue& status) const { return Get<kPoint>(status, Kit_pnt()); }

Kit_vec Kit_Val::GetVec(Kit_StatusValue& status) const
{
    return Get<kDirection>(status, Kit_vec());
}

Kit_UUID Kit_Val::GetUuid(Kit_StatusValue& status) const { return Get<kUuid>(status, Kit_UUID()); }
