#pragma once
// Kit_Val: the tagged value of attribute maps. Kinds: 0 none, 1 int,
// 2 char, 3 double, 4 Kit_string, 5 Kit_RGB, 6 point, 7 direction, 8 Kit_UUID.

#include <variant>

#include "kit/base/kit_object.h"
#include "kit/base/kit_pnt.h"
#include "kit/base/kit_rgb.h"
#include "kit/base/kit_status.h"
#include "kit/base/kit_string.h"
#include "kit/base/kit_uuid.h"

class Kit_Stream;

class Kit_Val : public Kit_Object {
public:
    static constexpr int kClassId = 1001;

    enum Kind : int {
        kNone = 0,
        kInt = 1,
        kChar = 2,
        kDouble = 3,
        kString = 4,
        kColor = 5,
        kPoint = 6,
        kDirection = 7,
        kUuid = 8,
    };

    Kit_Val() = default;
    Kit_Val(int value) : m_payload(std::in_place_index<kInt>, value) {}
    Kit_Val(char value) : m_payload(std::in_place_index<kChar>, value) {}
    Kit_Val(double value) : m_payload(std::in_place_index<kDouble>, value) {}
    Kit_Val(const Kit_string& value) : m_payload(std::in_place_index<kString>, value) {}
    Kit_Val(const Kit_RGB& value) : m_payload(std::in_place_index<kColor>, value) {}
    Kit_Val(const Kit_pnt& value) : m_payload(std::in_place_index<kPoint>, value) {}
    Kit_Val(const Kit_vec& value) : m_payload(std::in_place_index<kDirection>, value) {}
    Kit_Val(const Kit_UUID& value) : m_payload(std::in_place_index<kUuid>, value) {}
    Kit_Val(const Kit_Val& other) = default;
    Kit_Val& operator=(const Kit_Val& other) = default;
    ~Kit_Val() override;

    static Kit_Val* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;

    int GetType() const { return static_cast<int>(m_payload.index()); }

    // Each getter sets status to 0 when the kind matches, else to -1 and
    // returns the kind's default; there is no conversion between kinds.
    int GetInt(Kit_StatusValue& status) const;
    char GetChar(Kit_StatusValue& status) const;
    double GetDouble(Kit_StatusValue& status) const;
    // An empty (not null) string on a mismatch.
    Kit_string GetString(Kit_StatusValue& status) const;
    // The unset colour on a mismatch.
    Kit_RGB GetRGB(Kit_StatusValue& status) const;
    Kit_pnt GetPnt(Kit_StatusValue& status) const;
    Kit_vec GetVec(Kit_StatusValue& status) const;
    Kit_UUID GetUuid(Kit_StatusValue& status) const;

    // Writes or reads the value record (see kit_stream.h).
    virtual Kit_ErrorStatus Serialize(Kit_Stream& stream);

private:
    template <int I, class R>
    R Get(Kit_StatusValue& status, const R& fallback) const;

    std::variant<std::monostate, int, char, double, Kit_string, Kit_RGB, Kit_pnt, Kit_vec, Kit_UUID>
        m_payload;
};
