// The geometry stream's object table as the spec layer sees it: the current
// CGM reader's objects, with the names, marks and graphic properties that
// feature data puts on them. Installed once with g5r_cgm_spec_table_install;
// it always answers for the reader current at the time of the call. Also the
// colour query through which the geometry decoder asks an object's colour.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "kit/base/kit_rgb.h"
#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_graphic_props.h"

class g5r_CgmReader;

class g5r_CgmSpecTable : public g5r_CgmObjectTable {
public:
    std::int32_t GetObjectCount() const override;
    std::int32_t GetObjectKey(std::int32_t index) const override;
    std::int32_t FindObject(std::int32_t key) const override;
    std::int32_t GetObjectType(std::int32_t key) const override;
    std::int32_t GetChildCount(std::int32_t key) const override;
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const override;
    int SetObjectHidden(std::int32_t key, std::uint8_t state) override;
    std::int32_t GetModelerVersion() const override;
    std::u16string GetName(std::int32_t key) const override;
    void SetName(std::int32_t key, const std::u16string& name) override;
    void SetReferenceKind(std::int32_t key, std::int32_t kind) override;
    std::int32_t GetReferenceKind(std::int32_t key) const override;
    void SetMark(std::int32_t key, std::int8_t mark) override;
    // The record's layer and colour, each when the record has one, on the
    // points, clouds, vertices, edges and faces at or below the object: the
    // walk goes down through every other object and through vertices, and
    // stops at the others. An edge takes the record's mesh colour when the
    // record has no colour. A later record's value overrides an earlier one;
    // an object no value reached has no record. The records are kept until
    // ResolveGraphicProps or the next query, then applied in one walk over
    // the objects per value, from the last.
    void ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props) override;
    void ResolveGraphicProps() override;

    // What feature data put on an object: null, or its graphic properties;
    // the mark, 0 when none.
    const g5r_GraphicProps* GraphicProps(std::int32_t key) const;
    std::int8_t GetMark(std::int32_t key) const;
    // The object's graphic properties, when it has some, say it is shown.
    void ShowGraphicProps(std::int32_t key);

    // Tessellation colour queries of the document, from the tessellation
    // reader: kind 0, 1 or 2 for an object id, 2301 when no tessellation is
    // loaded, 2302 when the id is not found. And, for streams older than
    // modeller version 10, the colour record of an id in the current
    // stream. Unset, both answer 2301.
    std::function<int(int kind, std::int32_t id, Kit_RGB& colour)> tessellationColour;
    std::function<int(std::int32_t id, Kit_RGB& colour)> streamRecordColour;

    // Forgets what feature data put on objects (the hooks stay).
    void reset();

private:
    struct PendingProps {
        std::int32_t key;
        g5r_GraphicProps props;
    };
    void ApplyPending() const;

    // Filled from pending_ when asked (hence mutable).
    mutable std::map<std::int32_t, g5r_GraphicProps> props_;
    mutable std::vector<PendingProps> pending_;
    std::map<std::int32_t, std::int8_t> marks_;
};

g5r_CgmSpecTable& g5r_cgm_spec_table();
// Makes the table the spec layer's object table.
void g5r_cgm_spec_table_install();

// Status of the tessellation queries.
inline constexpr int g5r_kCgrNotLoaded = 2301;
inline constexpr int g5r_kCgrIdAbsent = 2302;

// Colour and layer of a CGM object: the tessellation's colour when it has
// one, else the feature's colour (210, 210, 255 when the feature has none)
// once the spec data is loaded, a face colour for a face without
// tessellation. 0; 2002 for an unknown object; else the tessellation's
// status when no feature colour stands in.
int g5r_cgm_read_object_color(std::int32_t id, Kit_RGB& colour, std::int32_t& layer);
