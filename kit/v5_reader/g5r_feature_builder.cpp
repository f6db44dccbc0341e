/*
 * Turns spec objects into Kit_feat features with a data record that suits their kind. Build is the
 * recursive core: it marks an object as visited, finds its kind, and sends Booleans and bodies to
 * their own builders, which call Build again for operands and members, while other kinds go
 * through g5r_feat_fill_feature_data. That function links the result bodies, makes the record and
 * then runs the reader of the kind, in this order. The visited bits live in the spec objects
 * themselves and outlast a pass, except in g5r_feat_get_kit_feature, which puts them back. The
 * sheet-metal catalogue table near the middle serves the classification of kind 52.
 */
#include "kit/v5_reader/g5r_feature_builder.h"

#include <string>
#include <vector>

#include "kit/base/kit_color_services.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_rgb.h"
#include "kit/catalog/g5r_catalog_name.h"
#include "kit/features/g5r_feature_kind.h"
#include "kit/features/g5r_feature_results.h"
#include "kit/model/kit_feat.h"
#include "kit/model/kit_feat_element_records.h"
#include "kit/spec/g5r_spec_object.h"
#include "kit/spec/g5r_spec_registry.h"
#include "kit/v5_reader/g5r_feature_read_face.h"
#include "kit/v5_reader/g5r_feature_read_fillet.h"
#include "kit/v5_reader/g5r_feature_read_hole.h"
#include "kit/v5_reader/g5r_feature_read_pattern.h"
#include "kit/v5_reader/g5r_feature_read_prism.h"
#include "kit/v5_reader/g5r_feature_read_support.h"
#include "kit/v5_reader/g5r_feature_read_surface.h"
#include "kit/v5_reader/g5r_feature_read_sweep.h"
#include "kit/v5_reader/g5r_feature_read_transform.h"
#include "kit/v5_reader/g5r_feature_read_user.h"
#include "kit/v5_reader/g5r_techno_results.h"

namespace {

// Bit 0 of a spec object's flagByte. Build refuses an object that carries it, which ends cycles in
// the links and keeps an object reached by two paths from being built twice.
constexpr std::uint8_t kVisited = 0x01;

// One build pass: the objects whose visited bit it set (with the bit they
// had before), and how deep the recursion is.
struct BuildPass {
    // The byte is stored as it was before Build set the bit, in order of entry.
    // g5r_feat_get_kit_feature walks the list backwards to restore it.
    std::vector<std::pair<g5r_SpecObject*, std::uint8_t>> entered;
    int depth = 0;
};

// The pass running now: readers that build features of their own (patterns
// and mirrors) go through the public entry while a pass runs, and join it,
// so its depth bound and visited-bit record cover them too.
BuildPass* g_currentPass = nullptr;

// Makes a pass the current one for the lifetime of the scope and then brings back the previous
// one, also when an exception leaves the scope. Passes can therefore nest. Copying is barred
// because a second destructor would write the saved pointer again.
struct PassScope {
    explicit PassScope(BuildPass& pass) : m_previous(g_currentPass) { g_currentPass = &pass; }
    ~PassScope() { g_currentPass = m_previous; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    BuildPass* m_previous;
};

// Counts one level of recursion for as long as Build is on the stack, so each of its many returns
// lowers the depth again.
struct DepthScope {
    explicit DepthScope(BuildPass& pass) : m_pass(pass) { ++m_pass.depth; }
    ~DepthScope() { --m_pass.depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    BuildPass& m_pass;
};

// The object of the first link among the attribute's values.
g5r_SpecObject* FirstLink(const g5r_SpecAttribute* attribute)
{
    // A null attribute is accepted so that callers can pass the result of g5r_feat_find straight
    // in.
    if (attribute == nullptr) return nullptr;
    for (const g5r_SpecValue& value : attribute->values) {
        if (value.kind == g5r_kValueObjectLink && value.object != nullptr) return value.object;
    }
    return nullptr;
}

void MoveList(g5r_FeatEntityList& from, Kit_feat_list& to)
{
    // The target's old items are freed first, so the list is replaced and not extended. The source
    // is cleared afterwards because its groups are left in a moved-from state.
    to.FreeItems();
    for (auto& group : from.groups) to.AddItem(std::move(group));
    from.groups.clear();
}

// The plain values are copied but the three lists are moved, so results has no inputs, outputs or
// own groups left after the call. The typed list is not touched here; MakeRecord moves that one
// for hybrid shapes and sheet metal.
void CopyResults(g5r_FeatureResults& results, Kit_feat& feature)
{
    feature.name = results.name;
    feature.featureId = results.id;
    feature.referenceId = results.parentId;
    feature.active = results.active;
    MoveList(results.inputs, feature.InputResults());
    MoveList(results.outputs, feature.OutputResults());
    MoveList(results.own, feature.OwnResults());
}

// The result bodies of the object, linked to the feature.
void LinkResults(const g5r_SpecObject* object, Kit_feat& feature)
{
    g5r_FeatureResults results;
    // The type code goes in before the read, as the feature holds it at that moment. Callers that
    // link results before making the record pass the raw kind; BuildBody makes its record first
    // and so passes the mapped type.
    results.typeCode = feature.TypeCode();
    g5r_feature_read_mechmod_results(object, results);
    CopyResults(results, feature);
}

// The record of the kind, with the type code of the kind.
template <class Record>
Record& NewRecord(Kit_feat& feature, int kind)
{
    feature.SetFeatureType(g5r_feat_type_of_kind(kind));
    auto record = std::make_unique<Record>();
    // The reference is taken before the pointer is moved into the feature. It is good for as long
    // as the feature keeps this record, so a later SetData on the same feature ends its use.
    Record& ref = *record;
    feature.SetData(std::move(record));
    return ref;
}

int Build(BuildPass& pass, g5r_SpecObject* object, Kit_SmartPtr<Kit_feat>& feature, int& counter,
          int limit, int value, int operandFlag);

// Builds the tool of a Boolean as a feature of its own and hangs it on the record. Without an
// operand link, or when the operand cannot be built because it was already visited or lies too
// deep, the result is 0, and Build then does not count the feature.
int BuildBoolean(BuildPass& pass, g5r_SpecObject* object, Kit_feat& feature, int kind, int& counter,
                 int limit, int value)
{
    LinkResults(object, feature);
    auto& record = NewRecord<Kit_feat_boolean>(feature, kind);
    // Kinds 28 to 32 become operations 0 to 4; kind 30, for example, gives 2.
    record.operation = kind - 28;
    g5r_SpecObject* operand = FirstLink(g5r_feat_find(object, "ToolList"));
    // ToolList is tried first, and SecondOperand only when ToolList is missing or holds no object
    // link.
    if (operand == nullptr) operand = FirstLink(g5r_feat_find(object, "SecondOperand"));
    if (operand == nullptr) return 0;
    Kit_SmartPtr<Kit_feat> built;
    if (Build(pass, operand, built, counter, limit, value, 1) == 0) return 0;
    record.operand = built;
    return 1;
}

// Builds the members listed in _FtrList and keeps those that pass the tests below as children. A
// missing or empty list gives 0, while a list whose members are all turned down still gives 1 and
// a body without children.
int BuildBody(BuildPass& pass, g5r_SpecObject* object, Kit_feat& feature, int kind, int& counter,
              int limit, int value)
{
    auto& record = NewRecord<Kit_feat_body>(feature, kind);
    LinkResults(object, feature);
    record.subKind = kind == 49 ? 0 : 1;
    const g5r_SpecAttribute* members = g5r_feat_find(object, "_FtrList");
    if (members == nullptr || members->values.empty()) return 0;
    for (const g5r_SpecValue& entry : members->values) {
        if (entry.kind != g5r_kValueObjectLink || entry.object == nullptr) continue;
        Kit_SmartPtr<Kit_feat> member;
        const int before = counter;
        if (Build(pass, entry.object, member, counter, limit, value, 1) != 1) continue;
        // A member counts only if it raised the counter. Once the counter has reached the limit it
        // stays put, so further members are built but dropped: with limit 2 and counter 2, before
        // and after are both 2. Under a limit of 0 no member is kept.
        if (counter <= before || !member) continue;
        // A solid without output results is left out, although it has already raised the counter.
        if (member->TypeCode() == kitFeatSolid && member->OutputResults().Count() == 0) continue;
        if (auto* boolean = member->DataAs<Kit_feat_boolean>()) boolean->owner = &feature;
        record.children.push_back(member);
    }
    if (object->graphicProps && object->graphicProps->blanked == 1) record.flag = 0;
    return 1;
}

int Build(BuildPass& pass, g5r_SpecObject* object, Kit_SmartPtr<Kit_feat>& feature, int& counter,
          int limit, int value, int operandFlag)
{
    // Nothing has been changed yet at these two refusals, so feature keeps what the caller had in
    // it. An object turned away for its depth also stays unvisited and can still be reached by a
    // shorter path.
    if (object == nullptr || (object->flagByte & kVisited) != 0) return 0;
    if (pass.depth >= g5r_kFeatureBuildMaxDepth) return 0;
    DepthScope scope(pass);
    // The byte must be recorded before the bit is set, otherwise restoring it would leave the
    // object marked as visited.
    pass.entered.emplace_back(object, object->flagByte);
    object->flagByte |= kVisited;
    int kind = 0;
    g5r_spec_object_feature_kind(object, &kind);
    // An object without a kind is only a holder of members. They are built into the same feature
    // pointer, so the last one that creates a feature stays in it. The result is 1 whatever the
    // members gave, and the holder itself does not raise the counter.
    if (kind == 0) {
        if (const g5r_SpecAttribute* members = g5r_feat_find(object, "_FtrList")) {
            for (const g5r_SpecValue& entry : members->values) {
                if (entry.kind == g5r_kValueObjectLink)
                    Build(pass, entry.object, feature, counter, limit, value, 1);
            }
        }
        return 1;
    }
    feature = Kit_feat::Create();
    // The raw kind is stored first because g5r_feat_fill_feature_data reads it back as its kind.
    // Making the record may then replace it with a shared type.
    feature->SetFeatureType(kind);
    int result = 1;
    if (kind >= 28 && kind <= 32) {
        result = BuildBoolean(pass, object, *feature, kind, counter, limit, value);
    } else if (kind == 49 || kind == 50) {
        result = BuildBody(pass, object, *feature, kind, counter, limit, value);
    } else {
        g5r_feat_fill_feature_data(object, *feature);
    }
    (void)operandFlag;
    // The feature was already created at this point, so a caller that ignores the result still
    // receives it, for instance a Boolean without its operand.
    if (result == 0) return 0;
    // The counter stops at the limit, but the build still succeeds.
    if (counter < limit) ++counter;
    return 1;
}

struct SheetMetalVariant {
    int type;
    int variant;
};

// One catalogue file name with the number reported for it and the variants of its object types. A
// type missing from the list yields variant 0; a catalogue missing from the table yields kind 5.
struct SheetMetalCatalogue {
    const char16_t* name;
    int kind;
    std::vector<SheetMetalVariant> variants;
};

const std::vector<SheetMetalCatalogue>& SheetMetalCatalogues()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SheetMetalCatalogue> table = {
        {u"CATShfFeature.feat",
         0,
         {{3, 2},
          {6, 8},
          {10, 4},
          {12, 1},
          {16, 13},
          {17, 23},
          {18, 24},
          {23, 19},
          {27, 3},
          {42, 28},
          {43, 25}}},
        {u"CATSmdCatalogueStartUps.feat", 2, {{3, 2}, {23, 3}}},
        {u"CATSmaCatalogueStartUps.feat", 3, {{12, 39}}},
        {u"CATSmNewCatalogueStartUps.feat", 4, {{50, 9}, {224, 7}}},
    };
    return table;
}

// The record of a kind that is neither a Boolean nor a body, with its
// variant; readers of the kinds fill it later.
void MakeRecord(const g5r_SpecObject* object, Kit_feat& feature, int kind)
{
    // The grouped kinds set their shared type through NewRecord. Kinds that reach the default keep
    // their type and get their record from kit_feat_new_data.
    switch (kind) {
        case 1:
        case 2:
        case 25:
            // Kind 1 gives subKind 0, kind 2 gives 1 and kind 25 gives 2.
            NewRecord<Kit_feat_prism>(feature, kind).subKind = kind == 1   ? 0
                                                                       : kind == 2 ? 1
                                                                                   : 2;
            return;
        case 6:
        case 7:
        case 26: {
            auto& record = NewRecord<Kit_feat_revolution>(feature, kind);
            // The order is the reverse of the prisms: kind 6 gives 1 and kind 7 gives 0. Kind 26
            // keeps the value the record starts with.
            if (kind != 26) record.subKind = kind == 6 ? 1 : 0;
            return;
        }
        case 13:
        case 14:
            NewRecord<Kit_feat_rib_slot>(feature, kind).subKind = kind - 13;
            return;
        case 21:
        case 22: {
            auto& record = NewRecord<Kit_feat_pattern>(feature, kind);
            // The data part for the pattern's form has to exist before ReadRecord runs, since both
            // forms share one record type and one reader.
            if (kind == 21) {
                record.InitRectangularData();
            } else {
                record.InitCircularData();
            }
            return;
        }
        case 41:
        case 42:
            NewRecord<Kit_feat_multi_prism>(feature, kind).subKind = kind - 41;
            return;
        case 47: {
            auto& record = NewRecord<Kit_feat_hybrid_shape>(feature, kind);
            void* classification = nullptr;
            g5r_ClassifyHybridShapeFeature(object, &classification);
            record.classification = 0;
            g5r_FeatureResults results;
            g5r_feature_collect_result_entities(object, results);
            MoveList(results.typed, *record.results);
            return;
        }
        case 52: {
            auto& record = NewRecord<Kit_feat_sheet_metal>(feature, kind);
            // These starting values matter: g5r_ClassifyFeatureCatalogue leaves its outputs alone
            // when the object's type cannot be read, and the record then gets variant 0 and
            // catalogue kind 5.
            int variant = 0;
            int catalogueKind = 5;
            g5r_ClassifyFeatureCatalogue(object, &variant, &catalogueKind);
            record.classification = variant;
            record.catalogueKind = catalogueKind;
            g5r_FeatureResults results;
            // The results reader receives the catalogue kind through this field, so it must be set
            // before the call.
            results.sheetMetalKind = catalogueKind;
            g5r_feature_read_sheetmetal_results(object, results);
            MoveList(results.typed, *record.results);
            return;
        }
        default:
            break;
    }
    // The kinds whose type is the kind itself, each with its record.
    feature.SetData(kit_feat_new_data(kind));
}

// The reader of the kind fills the record; its result does not matter: the
// feature stays with whatever was read.
void ReadRecord(const g5r_SpecObject* object, Kit_feat& feature, int kind)
{
    // The switch uses the raw kind, not the feature's type, which by now may be shared by several
    // kinds. Kinds 47 and 52 have no case because MakeRecord has already filled their records.
    switch (kind) {
        case 1:
        case 2:
            g5r_feat_read_pad_pocket(object, feature);
            return;
        case 25:
            g5r_feat_read_extrude(object, feature);
            return;
        case 6:
        case 7:
            g5r_feat_read_shaft_groove(object, feature);
            return;
        case 26:
            g5r_feat_read_revolve(object, feature);
            return;
        case 3:
            g5r_feat_read_hole(object, feature);
            return;
        case 5:
            g5r_feat_read_thread(object, feature);
            return;
        case 9:
            g5r_feat_read_edge_fillet(object, feature);
            return;
        case 15:
            g5r_feat_read_chamfer(object, feature);
            return;
        case 34:
            g5r_feat_read_draft(object, feature);
            return;
        case 17:
            // DataAs gives null when the record is of another type, and the reader is then
            // skipped. The same test guards the other readers that take a record instead of the
            // feature.
            if (auto* thick = feature.DataAs<Kit_feat_thick_surface>())
                g5r_feat_read_thick_surface(object, *thick);
            return;
        case 21:
        case 22:
            if (auto* pattern = feature.DataAs<Kit_feat_pattern>())
                g5r_feat_read_rect_circ_pattern(object, *pattern);
            return;
        case 23:
            if (auto* pattern = feature.DataAs<Kit_feat_user_pattern>())
                g5r_feat_read_user_pattern(object, *pattern);
            return;
        case 24:
            g5r_feat_read_mirror(object, feature);
            return;
        case 8:
            g5r_feat_read_shell(object, feature);
            return;
        case 16:
            if (auto* split = feature.DataAs<Kit_feat_split>()) g5r_feat_read_split(object, *split);
            return;
        case 18:
            if (auto* sew = feature.DataAs<Kit_feat_sew_surface>())
                g5r_feat_read_sew_surface(object, *sew);
            return;
        case 19:
            if (auto* close = feature.DataAs<Kit_feat_element>())
                g5r_feat_read_close_surface(object, *close);
            return;
        case 37:
            g5r_feat_read_remove_face(object, feature);
            return;
        case 44:
            g5r_feat_read_thickness(object, feature);
            return;
        case 56:
            g5r_feat_read_align(object, feature);
            return;
        case 35:
            g5r_feat_read_translate(object, feature);
            return;
        case 36:
            g5r_feat_read_rotate(object, feature);
            return;
        case 45:
            g5r_feat_read_scaling(object, feature);
            return;
        case 57:
            g5r_feat_read_symmetry(object, feature);
            return;
        case 38:
            g5r_feat_read_stiffener(object, feature);
            return;
        case 39:
            g5r_feat_read_face_fillet(object, feature);
            return;
        case 13:
        case 14:
            g5r_feat_read_rib_slot(object, feature);
            return;
        case 41:
        case 42:
            g5r_feat_read_multi_pad_pocket(object, feature);
            return;
        case 43:
            g5r_feat_read_loft(object, feature);
            return;
        case 58:
            if (auto* user = feature.DataAs<Kit_feat_user_feature>())
                g5r_feat_read_user_feature(object, *user);
            return;
        case 40:
            g5r_feat_read_tritangent_fillet(object, feature);
            return;
        default:
            return;
    }
}

}  // namespace

// Maps a kind to the feature type that selects its record: kinds 1, 2 and 25 all become
// kitFeatPrism, while kind 9 stays 9. No kind, and the holes and threads of the technological
// results, give -1.
int g5r_feat_type_of_kind(int kind)
{
    switch (kind) {
        case 0:
        case kitFeatTRHole:
        case kitFeatTRThread:
            return -1;
        case 1:
        case 2:
        case 25:
            return kitFeatPrism;
        case 6:
        case 7:
        case 26:
            return kitFeatRevolution;
        case 13:
        case 14:
            return kitFeatRibSlot;
        case 21:
        case 22:
            return kitFeatPattern;
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
            return kitFeatBoolean;
        case 41:
        case 42:
            return kitFeatMultiPrism;
        case 49:
        case 50:
            return kitFeatBody;
        default:
            // Hybrid shapes (47), sheet metal (52) and the rest keep their kind.
            return kind;
    }
}

int g5r_feat_kit_feature_type(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    // This lookup reports failure with 0, unlike the type query further down, where 0 means
    // success.
    if (g5r_spec_get_object(object, id) == 0 || object == nullptr) return -1;
    int kind = 0;
    g5r_spec_object_feature_kind(object, &kind);
    // A kindless object without members builds nothing.
    if (kind == 0 && g5r_feat_find(object, "_FtrList") == nullptr) return kitFeatNone;
    // An object without a kind but with a member list arrives here with kind 0 and so gives -1,
    // the same as an unknown id.
    return g5r_feat_type_of_kind(kind);
}

// Builds within the running pass if there is one, else in a pass of its own. The visited bits are
// not taken back afterwards, so a series of calls builds a shared object once, and a repeated call
// for the same object returns 0 while its bit is set.
int g5r_feat_build_kit_feature(g5r_SpecObject* object, Kit_SmartPtr<Kit_feat>& feature,
                               int& counter, int limit, int value, int operandFlag)
{
    if (g_currentPass != nullptr)
        return Build(*g_currentPass, object, feature, counter, limit, value, operandFlag);
    BuildPass pass;
    PassScope scope(pass);
    return Build(pass, object, feature, counter, limit, value, operandFlag);
}

// The result is 0 in each case; whether something was built shows in feature alone.
int g5r_feat_get_kit_feature(const std::int32_t* id, Kit_SmartPtr<Kit_feat>& feature)
{
    if (id == nullptr) return 0;
    g5r_SpecObject* object = nullptr;
    if (g5r_spec_get_object(object, *id) == 0 || object == nullptr) {
        // Not the part's own: a result of the technological results.
        g5r_techno_result_feature_of_id(*id, feature);
        return 0;
    }
    const std::uint8_t saved = object->flagByte;
    // The bit is cleared so that the requested object can be built even if an earlier pass marked
    // it. Bits on its operands and members are left as they are and still stop the recursion
    // there.
    object->flagByte &= static_cast<std::uint8_t>(~kVisited);
    BuildPass pass;
    int counter = 0;
    {
        PassScope scope(pass);
        // Counter and limit are both 0, so the counter cannot rise, and a body requested this way
        // comes back without children.
        Build(pass, object, feature, counter, 0, -1, 1);
    }
    // Put back every bit the pass set, last entered first, so that objects
    // entered here as operands stay buildable for later requests.
    for (auto it = pass.entered.rbegin(); it != pass.entered.rend(); ++it)
        it->first->flagByte = it->second;
    // The pass recorded this object's byte after the bit had been cleared, so the loop alone would
    // lose an earlier mark. With 0x05 saved, the pass records 0x04, the loop writes 0x04 back, and
    // this line returns it to 0x05.
    object->flagByte = saved;
    return 0;
}

int g5r_feat_fill_feature_data(const g5r_SpecObject* object, Kit_feat& feature)
{
    // The kind is taken now because MakeRecord may overwrite the type code; kind 13, for example,
    // turns into kitFeatRibSlot, and ReadRecord still needs the 13.
    const int kind = feature.TypeCode();
    LinkResults(object, feature);
    // Results of the technological results are holes and threads.
    if ((kind == kitFeatTRHole || kind == kitFeatTRThread) &&
        g5r_techno_result_fill_feature(object, feature) == 0)
        return 1;
    MakeRecord(object, feature, kind);
    ReadRecord(object, feature, kind);
    return 1;
}

// Finds the sheet-metal variant from the object's catalogue name and type number: type 16 in
// CATShfFeature.feat gives variant 13 and kind 0. A null object sets 0 and 5 and returns 0; an
// unreadable type or empty catalogue returns 0 with the outputs unchanged. An unlisted catalogue
// returns 1 with 0 and 5. Either output pointer may be null.
int g5r_ClassifyFeatureCatalogue(const g5r_SpecObject* object, int* variant, int* kind)
{
    if (object == nullptr) {
        if (variant != nullptr) *variant = 0;
        if (kind != nullptr) *kind = 5;
        return 0;
    }
    std::string catalogue;
    std::int32_t type = -1;
    if (g5r_spec_object_get_type(object, catalogue, type) != 0 || catalogue.empty()) return 0;
    int foundKind = 5;
    int foundVariant = 0;
    const Kit_string name(catalogue.c_str());
    for (const SheetMetalCatalogue& entry : SheetMetalCatalogues()) {
        if (!g5r_catalog_name_is(name, entry.name)) continue;
        foundKind = entry.kind;
        for (const SheetMetalVariant& v : entry.variants) {
            if (v.type == type) foundVariant = v.variant;
        }
        // The first catalogue whose name matches settles the kind, even when its list does not
        // hold the type.
        break;
    }
    if (variant != nullptr) *variant = foundVariant;
    if (kind != nullptr) *kind = foundKind;
    return 1;
}

// Returns 1 when the object has a readable type with a catalogue name, else 0. The output pointer
// is set to null in both cases.
int g5r_ClassifyHybridShapeFeature(const g5r_SpecObject* object, void** out)
{
    if (out != nullptr) *out = nullptr;
    std::string catalogue;
    std::int32_t type = -1;
    return object != nullptr && g5r_spec_object_get_type(object, catalogue, type) == 0 &&
                   !catalogue.empty()
               ? 1
               : 0;
}

void g5r_info_set_color(Kit_Info& info, const Kit_RGB& colour)
{
    // The info keeps an id from the colour table and not the colour's components, so the id has
    // meaning only together with that table.
    info.SetColorId(kit_color_table_get_id(colour));
}
