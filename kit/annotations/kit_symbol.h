#pragma once
// Kit_Symbol: the general annotation of the kit: texts plus ready-made
// curve records (line 100, circle 111, trimmed curve 130 selects) that
// together draw the symbol. Dimensions, tolerances, roughness symbols,
// datum targets and tables are turned into symbols before the host draws
// them. The symbol owns its curve records. Its placement is fixed by its
// builder: the anchor, position and angle operations answer -1006.

#include <cstdint>
#include <memory>

#include "kit/annotations/kit_annotation.h"
#include "kit/annotations/kit_annotation_text_list.h"
#include "kit/annotations/kit_indexed_tab.h"
#include "kit/records/st_curve_records.h"

class Kit_Dimension;
class Kit_GeometricalTolerance;
class Kit_Roughness;
class Kit_DatumTarget;
class Kit_Table;

// What a symbol was built from.
enum Kit_SymbolKind : std::int32_t {
    kitSymbolPlain = 0,
    kitSymbolDatumFeature = 1,
    kitSymbolDatumTarget = 3,
    kitSymbolRoughness = 4,
    kitSymbolDimension = 5,
    kitSymbolFlagNote = 6,
    kitSymbolGeometricalTolerance = 7,
    kitSymbolTable = 10,
    kitSymbolFeatureDrawingElement = 11,
    kitSymbolCoordinateDimension = 13,
};

class Kit_Symbol : public Kit_Annotation {
public:
    static constexpr int kClassId = 870;

    Kit_Symbol();
    // The annotation part, the kind, a deep copy of the texts and of every
    // curve record; the entity list shares its entities.
    Kit_Symbol(const Kit_Symbol& other);
    ~Kit_Symbol() override;

    static Kit_SmartPtr<Kit_Symbol> Create();
    // Stores the position and anchor code without any layout.
    static Kit_SmartPtr<Kit_Symbol> CreateAt(const Kit_pnt& point, int anchorCode);
    static Kit_Symbol* CheckedCast(Kit_Object* object);

    bool IsKindOf(const int& classId) const override;
    int GetType() const override { return kClassId; }
    // Entity list, texts and curve records follow the transfo, then the
    // axes and leaders; the position stays. Returns 0.
    Kit_ErrorStatus Transform(const Kit_transfo& transfo) override;
    Kit_Symbol* Clone() const override;
    int GetAnchorPoints(Kit_pnt points[Kit_OrientedBox::kAnchorCount]) override;
    int SetPosition(const Kit_pnt& point, int anchorCode) override;
    // The texts move with the position; curve records and leaders do not.
    int MoveTo(const Kit_pnt& point) override;
    int SetSymbolHeight(double height) override;
    int SetAngle(double angle) override;

    std::int32_t& GetKind();
    Kit_AnnotationTextList& GetTexts();
    const Kit_AnnotationTextList& GetTexts() const;
    void SetEntityList(int kind, const Kit_tab<Kit_SmartPtr<Kit_Entity>>& entities);
    const Kit_IndexedTab& GetEntityList() const;

    // The symbol takes the record over. Returns 0.
    int AddGeometry(St_curve_entity* record);
    // 0 releases every record; a larger count adds null entries; a smaller
    // one releases the records from that index on. Returns 0.
    int SetNumGeometries(int count);
    // Curve records plus entities of the second geometry list.
    int GetNumGeometries() const;
    // Null at or past the count of curve records.
    St_curve_entity* GetGeometry(int index) const;

    // Merges the other symbol: its texts, copies of its curve records, one
    // polyline record per curve of its entity list, and its leaders.
    int Append(const Kit_Symbol& other);
    // The leaders become curve records and are dropped.
    int ConvertLeadersToGeometry();

    // Symbols from other annotations; each takes a readable flag that, when
    // non-zero, mirrors the anchors of texts facing against the world X
    // axis. Defined with the annotations they convert.
    static Kit_SmartPtr<Kit_Symbol> CreateFromAnnotation(const Kit_SmartPtr<Kit_2dEntity>& entity,
                                                         const std::uint8_t* flag);
    static Kit_SmartPtr<Kit_Symbol> CreateFromAnnotationByType(
        const Kit_SmartPtr<Kit_Annotation>& annotation, const std::uint8_t* flag);
    static Kit_SmartPtr<Kit_Symbol> CreateFromDimension(
        const Kit_SmartPtr<Kit_Dimension>& dimension);
    static Kit_SmartPtr<Kit_Symbol> CreateFromGeometricalTolerance(
        const Kit_SmartPtr<Kit_GeometricalTolerance>& tolerance, const std::uint8_t* flag);
    static Kit_SmartPtr<Kit_Symbol> CreateFromRoughness(
        const Kit_SmartPtr<Kit_Roughness>& roughness, const std::uint8_t* flag);
    static Kit_SmartPtr<Kit_Symbol> CreateFromDatumTarget(
        const Kit_SmartPtr<Kit_DatumTarget>& target, const std::uint8_t* flag);
    static Kit_SmartPtr<Kit_Symbol> CreateFromTable(const Kit_SmartPtr<Kit_Table>& table,
                                                    const std::uint8_t* flag);

private:
    struct Record;
    std::unique_ptr<Record> m_record;
};
