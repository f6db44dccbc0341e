/*
 * Turns fillet features into typed records: edge fillets of constant or variable radius, face-face
 * fillets and tritangent fillets. The edge fillet reader takes limiting elements, set-backs and
 * trim mode, then chooses one of two ribbon readers by the "FilletType" of the first ribbon; both
 * clear the ribbon list and rebuild it from "RibbonList". The variable one passes the vertex of
 * each radius point to a classifier that tries its placement rules in a fixed order and stops at
 * the first that fits. A 0 result ends the reading on the spot and keeps what was stored before
 * it.
 */
#include "kit/v5_reader/g5r_feature_read_fillet.h"

#include <memory>

#include "kit/base/kit_pnt.h"
#include "kit/base/kit_tab.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/model/kit_feat_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/v5_reader/g5r_feature_geometry.h"
#include "kit/v5_reader/g5r_feature_params.h"
#include "kit/v5_reader/g5r_feature_read_support.h"

namespace {

double FirstReal(const g5r_SpecObject* object, const char* name, double fallback)
{
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_feat_find(object, name), 0);
    // There is no conversion between kinds: an entry that is not a real gives the fallback, even
    // when it holds an integer.
    return value != nullptr && value->kind == g5r_kValueReal ? value->real : fallback;
}

// The attribute's values, each a ribbon object (null when not a link).
std::vector<const g5r_SpecObject*> Ribbons(const g5r_SpecObject* object)
{
    std::vector<const g5r_SpecObject*> ribbons;
    // Null links are kept in the result, so ribbon i always belongs to value i of the attribute.
    if (const g5r_SpecAttribute* list = g5r_feat_find(object, "RibbonList"))
        for (const g5r_SpecValue& value : list->values) ribbons.push_back(g5r_feat_linked(&value));
    return ribbons;
}

// The set-backs of every blend vertex, each read into one record in order.
void BlendVertices(const g5r_SpecObject* object, Kit_feat_edge_fillet& fillet)
{
    const g5r_SpecAttribute* vertices = g5r_feat_find(object, "BlendVertexList");
    if (vertices == nullptr) return;
    for (const g5r_SpecValue& value : vertices->values) {
        auto setback = std::make_unique<Kit_feat_setback>();
        const g5r_SpecAttribute* list = g5r_feat_find(g5r_feat_linked(&value), "SetBackList");
        // The null test sits in the loop condition so that a vertex without "SetBackList" still
        // adds its record, and setbacks keeps one entry per blend vertex.
        for (int i = 0; list != nullptr && i < list->ValueCount(); ++i) {
            const g5r_SpecObject* s = g5r_feat_linked(&list->values[static_cast<std::size_t>(i)]);
            if (const g5r_SpecObject* constraint = g5r_feat_first_link(s, "FilletCst"))
                g5r_feat_collect(constraint->geometryId, *setback->elements,
                                 g5r_feat_value_count(s, "FilletCst"));
            // The record has one value for the whole vertex, so the last one that reads stays: 2.0
            // followed by 3.0 leaves 3.0.
            g5r_feat_param(s, "SetBackValue", setback->value);
        }
        fillet.setbacks.push_back(std::move(setback));
    }
}

}  // namespace

// Stores the matching rule in word: 0 for a ratio, 1 for a vertex of type 6 or 7, 2 or 3 for a
// limit mode, 4 for a projection and 5 for its own geometry. An object can meet several rules, so
// changing the order of the tests changes the result. The index is written for words 1 to 4 only;
// with 0 and 5 it keeps the value it came with.
bool g5r_feature_read_vertex_point(const g5r_SpecObject* vertex, Kit_feat_vertex_radius& point)
{
    std::int32_t type = 0;
    // Having the attribute is enough for this rule: a "Ratio" whose first value is not a real
    // still gives word 0, with further set to 0.
    if (g5r_feat_find(vertex, "Ratio") != nullptr) {
        point.word = 0;
        point.further = FirstReal(vertex, "Ratio", 0);
        if (const g5r_SpecObject* support = g5r_feat_first_link(vertex, "Support"))
            g5r_feat_collect(support->geometryId, *point.support,
                             g5r_feat_value_count(vertex, "Support"));
        const char* names[] = {"XptOnEdge", "YptOnEdge", "ZptOnEdge"};
        // The current coordinate serves as the fallback, so one that is missing or not a real
        // stays as it was while the others are replaced.
        for (int k = 0; k < 3; ++k) point.point[k] = FirstReal(vertex, names[k], point.point[k]);
        return true;
    }
    if (g5r_feat_first_int(vertex, "Type", type) && (type == 6 || type == 7)) {
        point.word = 1;
        g5r_feat_collect(vertex->geometryId, *point.support, g5r_feat_value_count(vertex, "Type"));
        point.index = vertex->geometryId;
        return true;
    }
    const int limitMode = g5r_feature_read_limit_mode(vertex);
    if (limitMode == 1 || limitMode == 3) {
        // Limit mode 1 becomes 2 because word 1 is already taken by the vertex rule above; mode 3
        // stays 3, and mode 0 goes on to the projection test.
        point.word = limitMode == 1 ? 2 : 3;
        point.index = vertex->geometryId;
        return true;
    }
    if (g5r_feature_read_to_project_point(vertex, point.point) == 1) {
        point.word = 4;
        point.index = vertex->geometryId;
        return true;
    }
    // Set before the geometry test, so word is 5 even when the result is false.
    point.word = 5;
    if (vertex == nullptr || vertex->geometryId == -1) return false;
    Kit_tab<Kit_pnt> points;
    g5r_feature_collect_vertex_points(vertex, points);
    // Only the first collected point is used. With none the result is still true and the point
    // keeps its coordinates.
    if (points.size() > 0) {
        point.point[0] = points[0].x;
        point.point[1] = points[0].y;
        point.point[2] = points[0].z;
    }
    return true;
}

int g5r_feat_read_edge_fillet(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_edge_fillet* fillet = feature.DataAs<Kit_feat_edge_fillet>();
    if (fillet == nullptr) return 0;
    // The type is set before any attribute is looked at, so it holds even when the reading ends
    // with 0.
    feature.SetFeatureType(kitFeatEdgeFillet);
    g5r_feature_read_element_list(object, "FilletLimitingElementList", fillet->limitingElements);
    BlendVertices(object, *fillet);
    if (g5r_feat_find(object, "TrimRibbonMode") == nullptr) return 0;
    fillet->trimRibbonMode = g5r_feat_first_byte(object, "TrimRibbonMode");
    // Starting at -1 makes a "FilletType" that is not found match neither branch below, which ends
    // in 0. The first ribbon decides for all of them; the types of later ribbons are not compared.
    std::int32_t type = -1;
    g5r_feat_first_int(g5r_feat_first_link(object, "RibbonList"), "FilletType", type);
    if (type == 0) {
        fillet->filletType = 0;
        return g5r_feat_read_fillet_ribbons(object, feature);
    }
    if (type == 1) {
        fillet->filletType = 1;
        return g5r_feat_read_variable_fillet_ribbons(object, feature);
    }
    return 0;
}

int g5r_feat_read_fillet_ribbons(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_edge_fillet* fillet = feature.DataAs<Kit_feat_edge_fillet>();
    if (fillet == nullptr) return 0;
    fillet->ribbons.clear();
    double first = 0;
    bool isFirst = true;
    for (const g5r_SpecObject* r : Ribbons(object)) {
        auto ribbon = std::make_unique<Kit_feat_ribbon>();
        ribbon->radiusMode = 0;
        // Each ribbon keeps its own radius; one without takes the first's.
        double radius = isFirst ? 0 : first;
        // The preset value survives when the parameter does not read: ribbons with 5, none and 3
        // get 5, 5 and 3. If the first ribbon has no radius, first stays 0, and later ribbons
        // without one get 0 too.
        g5r_feat_param(r, "Radius", radius);
        if (isFirst) first = radius;
        isFirst = false;
        ribbon->radius = std::make_unique<double>(radius);
        ribbon->third = g5r_feat_first_byte(r, "Propagation");
        const int objects = g5r_feature_read_element_list(r, "ObjectList", ribbon->edges);
        // The ribbon is stored before the edge result is tested, so the one that fails remains as
        // the last entry. After the move the local pointer is null, which is why the kept edges
        // are reached through back().
        fillet->ribbons.push_back(std::move(ribbon));
        if (objects == 0) return 0;
        g5r_feature_read_element_list(r, "KeepEdgeList", fillet->ribbons.back()->keptEdges);
    }
    return 1;
}

int g5r_feat_read_variable_fillet_ribbons(const g5r_SpecObject* object, Kit_feat& feature)
{
    Kit_feat_edge_fillet* fillet = feature.DataAs<Kit_feat_edge_fillet>();
    if (fillet == nullptr) return 0;
    fillet->filletType = 1;
    fillet->ribbons.clear();
    for (const g5r_SpecObject* r : Ribbons(object)) {
        // Stored first and filled through a reference, so a ribbon at which the reading stops
        // stays in the list, partly filled.
        fillet->ribbons.push_back(std::make_unique<Kit_feat_ribbon>());
        Kit_feat_ribbon& ribbon = *fillet->ribbons.back();
        ribbon.radiusMode = 1;
        ribbon.radii = std::make_unique<Kit_feat_radius_list>();
        if (g5r_feature_read_element_list(r, "ObjectList", ribbon.edges) == 0) return 0;
        ribbon.third = g5r_feat_first_byte(r, "Propagation");
        // The spine is optional: further is set to 1 and the list created together, only when
        // there is a link.
        if (const g5r_SpecObject* spine = g5r_feat_first_link(r, "RibbonSpine")) {
            ribbon.further = 1;
            ribbon.spine = std::make_unique<Kit_feat_list>();
            g5r_feat_collect(spine->geometryId, *ribbon.spine,
                             g5r_feat_value_count(r, "RibbonSpine"));
        }
        std::int32_t variation = 0;
        g5r_feat_first_int(r, "Variation", variation);
        // Folds the stored number into three modes: 0 and 1 stay, and any other, such as 3 or -4,
        // becomes 2. A missing "Variation" counts as 0.
        ribbon.radii->mode = variation == 0 || variation == 1 ? variation : 2;
        if (const g5r_SpecAttribute* points = g5r_feat_find(r, "FilletRadiusList")) {
            for (const g5r_SpecValue& value : points->values) {
                const g5r_SpecObject* v = g5r_feat_linked(&value);
                ribbon.radii->radii.push_back(std::make_unique<Kit_feat_vertex_radius>());
                Kit_feat_vertex_radius& point = *ribbon.radii->radii.back();
                g5r_feat_param(v, "Radius", point.radius);
                // One point that cannot be placed ends the whole reading: its entry stays as the
                // last one, the kept edges of this ribbon are not read and later ribbons are not
                // visited. A radius that does not read, on the other hand, is passed over.
                if (!g5r_feature_read_vertex_point(g5r_feat_first_link(v, "Vertex"), point))
                    return 0;
            }
        }
        g5r_feature_read_element_list(r, "KeepEdgeList", ribbon.keptEdges);
    }
    return 1;
}

namespace {

// An optional reference: a new list only when the attribute names a face.
void OptionalReference(const g5r_SpecObject* object, const char* name,
                       std::unique_ptr<Kit_feat_list>& out)
{
    auto list = std::make_unique<Kit_feat_list>();
    // Collecting into a scratch list first means that out keeps its old pointer when nothing is
    // found, instead of receiving an empty list.
    if (g5r_feat_collect_first(object, name, *list)) out = std::move(list);
}

// The limiting element: the element "FilletLimitingElementList" links, else
// that element's own "Element"; null when neither names geometry.
void LimitingElement(const g5r_SpecObject* object, std::unique_ptr<Kit_feat_list>& out)
{
    const g5r_SpecObject* linked = g5r_feat_first_link(object, "FilletLimitingElementList");
    // The early returns leave out untouched, so it ends up null only if the caller passed it in
    // null.
    if (linked == nullptr) return;
    if (linked->geometryId == -1) linked = g5r_feat_first_link(linked, "Element");
    if (linked == nullptr || linked->geometryId == -1) return;
    out = std::make_unique<Kit_feat_list>();
    g5r_feat_collect(linked->geometryId, *out, 1);
}

}  // namespace

int g5r_feat_read_face_fillet(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* fillet = feature.DataAs<Kit_feat_face_fillet>();
    if (fillet == nullptr) return 0;
    // A radius stored as a plain number is taken as it stands, as every
    // other fillet's is: leaving it 0 would lose the value the file holds.
    g5r_feat_param(object, "Radius", fillet->radius);
    // The two faces are required, while the radius, the limiting element, the hold curve and the
    // spine may be absent without changing the result.
    if (!g5r_feat_collect_first(object, "Face1", *fillet->firstFace)) return 0;
    if (!g5r_feat_collect_first(object, "Face2", *fillet->secondFace)) return 0;
    LimitingElement(object, fillet->limitingElements);
    OptionalReference(object, "HoldCurve", fillet->holdCurve);
    OptionalReference(object, "Spine", fillet->spine);
    return 1;
}

int g5r_feat_read_tritangent_fillet(const g5r_SpecObject* object, Kit_feat& feature)
{
    auto* fillet = feature.DataAs<Kit_feat_tritangent_fillet>();
    if (fillet == nullptr) return 0;
    if (!g5r_feat_collect_first(object, "Face1", *fillet->firstFace)) return 0;
    if (!g5r_feat_collect_first(object, "Face2", *fillet->secondFace)) return 0;
    if (!g5r_feat_collect_first(object, "RemoveFace", *fillet->removedFace)) return 0;
    // Reading into a local keeps the list the record already has when no limiting element is
    // found; it is replaced only by a new one.
    std::unique_ptr<Kit_feat_list> limiting;
    LimitingElement(object, limiting);
    if (limiting) fillet->limitingElements = std::move(limiting);
    return 1;
}
