#pragma once
// Kit_DatumTarget: a datum target sign, a circle split by a horizontal line
// with texts above and below it (or the two text lists alone). The circle
// is derived from the union of the two lists' boxes.

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"

class Kit_DatumTarget : public Kit_Annotation {
public:
    static constexpr int kClassId = 904;

    static Kit_SmartPtr<Kit_DatumTarget> Create();
    static Kit_SmartPtr<Kit_DatumTarget> CreateCopy(const Kit_DatumTarget& source);
    Kit_DatumTarget();
    Kit_DatumTarget(const Kit_DatumTarget& other);
    Kit_DatumTarget& operator=(const Kit_DatumTarget&) = delete;
    ~Kit_DatumTarget() override;

    static Kit_DatumTarget* CheckedCast(Kit_Object* object);
    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Entity* Clone() const override;
    int MirrorAnchor() override;
    int GetAnchorPoints(Kit_pnt points[9]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    int MoveTo(const Kit_pnt& point) override;
    // The reference height of a datum target never changes through here.
    int SetSymbolHeight(double height) override;
    // The inner boxes of the texts take the new axes; outer boxes keep theirs.
    int SetAngle(double angle) override;

    Kit_AnnotationTextList& GetUpperTexts();
    // The texts below the line.
    Kit_AnnotationTextList& GetTexts();
    // Marks the sign as a circle (nothing unmarks it).
    void SetFlag();
    unsigned char& GetFlag();
    // The circle's centre as moved with the sign (GetCenter is the texts' one).
    const Kit_pnt& GetStoredCenter() const;

    // The union of both lists' inner boxes, its centre and half its larger side.
    Kit_OrientedBox GetBox() const;
    Kit_pnt GetCenter() const;
    double GetRadius() const;

private:
    struct Record;
    Record* m_record;
};
