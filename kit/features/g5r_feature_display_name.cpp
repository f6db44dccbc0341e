// Display names of spec objects in the feature tree CATIA shows.
#include "kit/features/g5r_feature_display_name.h"

#include <cstdio>
#include <string_view>

#include "kit/catalog/g5r_catalog_dictionary.h"
#include "kit/catalog/g5r_catalog_table.h"
#include "kit/catalog/g5r_spec_type_tests.h"
#include "kit/features/g5r_feature_tree.h"
#include "kit/features/g5r_spec_values.h"
#include "kit/spec/g5r_spec_registry.h"

namespace {

// One row per name. The English text doubles as the look-up key, so changing it here also means
// changing the literals passed to g5r_feature_fixed_name.
struct FixedName {
    const char16_t* english;
    const char16_t* french;
    const char16_t* italian;
};

// The fixed names in English, French and Italian.
constexpr FixedName kFixedNames[] = {
    {u"PartBody", u"Corps principal", u"PartBody"},
    {u"Body", u"Corps de pi\u00e8ce", u"Body"},
    {u"Geometrical Set", u"Set g\u00e9om\u00e9trique", u"Gruppo geometrico"},
    {u"Ordered Geometrical Set", u"Set g\u00e9om\u00e9trique ordonn\u00e9",
     u"Gruppo geometrico ordinato"},
    {u"External References", u"R\u00e9f\u00e9rences externes", u"Riferimenti esterni"},
    {u"Isolated External References", u"R\u00e9f\u00e9rences externes isol\u00e9es",
     u"Riferimenti esterni isolati"},
    {u"Flange", u"Bord tomb\u00e9", u"Flangia"},
    {u"Hem", u"Ourlet", u"Orlo"},
    {u"Tear drop", u"Larme", u"Goccia"},
    {u"Tear Drop", u"Larme", u"Goccia"},
    {u"User Defined Flange", u"Bord tomb\u00e9 utilisateur", u"Flangia definita dall'utente"},
    {u"Point Stamp", u"Emboutissage ponctuel", u"Imbutitura a punto"},
    {u"Extruded Hole", u"Trou extrud\u00e9", u"Foro estruso"},
    {u"Curve Stamp", u"Emboutissage sur courbe", u"Imbutitura su curva"},
    {u"Surface Stamp", u"Emboutissage surfacique", u"Imbutitura su superficie"},
    {u"Bridge", u"Pont", u"Ponte"},
    {u"Louver", u"Persienne", u"Feritoia"},
    {u"Stiffening Rib", u"Nervure de renfort", u"Nervatura di rinforzo"},
    {u"CircularCornerRelief", u"D\u00e9gagementCirculaire", u"ScaricoAngoloCircolare"},
    {u"RectangularCornerRelief", u"D\u00e9gagementRectangulaire",
     u"ScaricoAngoloRettangolare"},
    {u"TriangularCornerRelief", u"D\u00e9gagementTriangulaire", u"ScaricoAngoloTriangolare"},
    {u"Hole", u"Trou", u"Foro"},
    {u"Circular Cutout", u"D\u00e9coupe circulaire", u"Taglio circolare"},
    {u"(Engineering)", u"(Engineering)", u"(Engineering)"},
    {u"(Manufacturing)", u"(Manufacturing)", u"(Manufacturing)"},
    {u"xy plane", u"Plan xy", u"Piano xy"},
    {u"yz plane", u"Plan yz", u"Piano yz"},
    {u"zx plane", u"Plan zx", u"Piano zx"},
    {u"X Axis", u"Axe X", u"Asse X"},
    {u"Y Axis", u"Axe Y", u"Asse Y"},
    {u"Z Axis", u"Axe Z", u"Asse Z"},
    {u"Multi-sections Solid", u"Solide multi-sections", u"Solido multisezione"},
    {u"Multi-sections Surface", u"Surface multi-sections", u"Superficie multisezione"},
    {u"Parameters", u"Param\u00e8tres", u"Parametri"},
    {u"External Parameters", u"Param\u00e8tres externes", u"Parametri esterni"},
    {u"New Wall On Edge", u"Nouvelle paroi sur ar\u00eate", u"Nuova parete su spigolo"},
    {u"Wall On Edge with Bend", u"Paroi sur ar\u00eate avec pli",
     u"Parete su spigolo con piega"},
    {u"Cut", u"Coupe", u"Taglio"},
    {u"Cutout", u"D\u00e9coupe", u"Ritaglio"},
    {u"Extrude", u"Extrusion", u"Estrusione"},
    {u"Pocket", u"Poche", u"Tasca"},
    {u"Rib", u"Nervure", u"Nervatura"},
    {u"Shell Properties", u"Propri\u00e9t\u00e9s de coque", u"Propriet\u00e0 del guscio"},
};

std::u16string Widen(const char* text)
{
    bool nonAscii = false;
    return g5r_utf8_to_utf16(text != nullptr ? text : "", nonAscii);
}

// Gives an empty string both for a missing attribute and for one that holds empty text. Callers
// for which the difference matters ask HasString first.
std::u16string StringValue(const g5r_SpecObject* object, const char* name)
{
    const g5r_SpecValue* value = g5r_spec_named_value(object, name, g5r_kValueString);
    return value != nullptr ? value->string->wide : std::u16string();
}

bool HasString(const g5r_SpecObject* object, const char* name)
{
    return g5r_spec_named_value(object, name, g5r_kValueString) != nullptr;
}

const g5r_SpecValue* IntegerValue(const g5r_SpecObject* object, const char* name, int index = 0)
{
    return g5r_spec_named_value(object, name, g5r_kValueInteger, index);
}

std::u16string LateTypeName(const g5r_SpecObject* object)
{
    return object->lateTypeName != nullptr ? object->lateTypeName->wide : std::u16string();
}

// The result of the type query is not checked: on failure the comparison simply runs on whatever
// catalogue and type hold, which start as empty and -1.
bool IsExplicitAxis(const g5r_SpecObject* object)
{
    std::string catalogue;
    std::int32_t type = -1;
    g5r_spec_object_get_type(object, catalogue, type);
    return catalogue == "CATHybridShape.feat" && type == 187;
}

// "Copy of ", "Result (3) of "... from the pairs of "_MMListOfInt", last first.
std::u16string CopyPrefix(const g5r_SpecObject* object)
{
    g5r_SpecAttribute* list = nullptr;
    g5r_spec_find_attribute(object, "_MMListOfInt", list);
    std::u16string prefix;
    if (list == nullptr) return prefix;
    // Integer division ignores an unpaired last entry. The values 0, 1, 1, 3 make two pairs and
    // are read from the back: (1, 3) gives "Result (3) of " and (0, 1) gives "Copy of ", so the
    // prefix is "Result (3) of Copy of ".
    const int pairs = list->ValueCount() / 2;
    for (int p = pairs - 1; p >= 0; --p) {
        const g5r_SpecValue* first = g5r_spec_attribute_get_entry(list, 2 * p);
        const g5r_SpecValue* second = g5r_spec_attribute_get_entry(list, 2 * p + 1);
        if (first != nullptr && first->kind == g5r_kValueInteger) {
            if (first->integer == 0) prefix += u"Copy ";
            if (first->integer == 1) prefix += u"Result ";
        }
        if (second != nullptr && second->kind == g5r_kValueInteger && second->integer > 1) {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "(%i) ", second->integer);
            prefix += Widen(buffer);
        }
        // Added for each pair, even when its values are missing or not integers, so the number of
        // "of " parts equals the number of pairs.
        prefix += u"of ";
    }
    return prefix;
}

// Candidate "Hole" with n = 3 and an empty prefix gives "Hole.3". For n below 1 the candidate
// comes back alone, without the prefix as well, which is why the naming rules set n to 0 or -1 to
// get a bare name.
std::u16string WithNumber(const std::u16string& prefix, const std::u16string& candidate, int n)
{
    if (n < 1) return candidate;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, ".%i", n);
    return prefix + candidate + Widen(buffer);
}

// The integer value of an object's last attribute (a parameter's value).
const g5r_SpecValue* LastInteger(const g5r_SpecObject* object)
{
    // Only entry 0 of the last attribute counts, and a value of another kind is reported as null,
    // so callers need just one test before reading the integer.
    const g5r_SpecValue* value = g5r_spec_attribute_get_entry(g5r_spec_last_attribute(object), 0);
    return value != nullptr && value->kind == g5r_kValueInteger ? value : nullptr;
}

// Flanges, corner reliefs and stamps of the sheet-metal catalogue take the
// name of their kind.
template <class Display, class Fixed>
std::u16string SheetMetalName(const g5r_SpecObject* object, int type, const Display& display,
                              const Fixed& fixed)
{
    // Maps a 1-based kind number to a name: for type 19 the value 3 selects "Tear drop", which
    // becomes "Larme" in French. A null value or a number outside the list gives an empty string,
    // which lets the caller choose its own fallback.
    const auto pick = [&fixed](const g5r_SpecValue* value,
                               std::initializer_list<const char16_t*> names) {
        std::u16string t;
        if (value == nullptr) return t;
        int k = 1;
        for (const char16_t* name : names) {
            if (value->integer == k++) t = fixed(name);
        }
        return t;
    };
    std::u16string t;
    if (type == 19) {
        const g5r_SpecValue* kind =
            IntegerValue(g5r_spec_linked_object(object, "Sketch_Profile"), "SketchGeneratorType");
        t = pick(kind, {u"Flange", u"Hem", u"Tear drop", u"User Defined Flange"});
        if (t.empty()) t = display(type);
    } else if (type == 30) {
        t = pick(LastInteger(g5r_spec_linked_object(object, "CornerReliefType")),
                 {u"CircularCornerRelief", u"RectangularCornerRelief", u"TriangularCornerRelief"});
        if (t.empty()) t = display(type);
    } else if (type == 23) {
        const g5r_SpecValue* kind = IntegerValue(g5r_spec_linked_object(object, "Punch"), "Type");
        // A missing kind and an unlisted kind differ here. Without a kind t stays empty and the
        // caller ends up with its alias or late type name, while an unlisted number such as 9
        // takes the general display name of type 23.
        if (kind != nullptr) {
            t = pick(kind, {u"Point Stamp", u"Extruded Hole", u"Curve Stamp", u"Surface Stamp",
                            u"Bridge", u"Louver", u"Stiffening Rib"});
            if (t.empty()) t = display(type);
        }
    } else {
        t = display(type);
    }
    return t;
}

// Type name rules of the catalogues; may change the number n and prefix.
std::u16string TypeName(const g5r_SpecObject* object, const std::string& catalogue, int type,
                        g5r_TreeNode* node, int language, int& n, std::u16string& prefix)
{
    const auto display = [&](int k) {
        return g5r_feature_type_display_name(catalogue, k, language);
    };
    const auto fixed = [&](const char16_t* english) {
        return g5r_feature_fixed_name(english, language);
    };
    const g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    const std::u16string late = LateTypeName(object);
    std::u16string t;
    if (catalogue == "CATHybridShape.feat") {
        bool useDefault = true;
        if (type == 40) {
            // The comma makes both assignments one statement under the if; splitting them without
            // braces would clear useDefault for every plane. The instance number is kept, so a
            // matching plane with number 1 reads "xy plane.1".
            if (late == u"xy-plane") t = fixed(u"xy plane"), useDefault = false;
            if (late == u"yz-plane") t = fixed(u"yz plane"), useDefault = false;
            if (late == u"zx-plane") t = fixed(u"zx plane"), useDefault = false;
        } else if (type == 59) {
            // The presence of an integer "BooleanOperation" decides between solid and surface; its
            // value is not looked at.
            t = fixed(IntegerValue(object, "BooleanOperation") != nullptr
                          ? u"Multi-sections Solid"
                          : u"Multi-sections Surface");
            useDefault = false;
        } else if (type == 108) {
            n = 0;
            t = display(type);
            useDefault = false;
        } else if (type == 187) {
            g5r_SpecAttribute* axis = nullptr;
            // The look-up runs first and the test after the semicolon only asks whether the
            // attribute exists. Values 1 to 3 select kAxes[0] to kAxes[2] and drop the number. Any
            // other integer leaves t empty but still sets n to 0, so the fallback name has no
            // number; an attribute without an integer leaves n as it was.
            if (g5r_spec_find_attribute(object, "AxisReferenceNumber", axis), axis != nullptr) {
                useDefault = false;
                if (const g5r_SpecValue* v = IntegerValue(object, "AxisReferenceNumber")) {
                    static constexpr const char16_t* kAxes[] = {u"X Axis", u"Y Axis", u"Z Axis"};
                    if (v->integer >= 1 && v->integer <= 3) t = fixed(kAxes[v->integer - 1]);
                    n = 0;
                }
            }
        }
        if (useDefault && n != -1) t = display(type);
        // The prefix shows only while n is at least 1, because WithNumber leaves it out otherwise.
        // An axis whose n was just set to 0 is therefore shown without it.
        if (node != nullptr && node->IsInContext() == 1) prefix = display(172) + u" ";
    } else if (catalogue == "MechMod.feat") {
        if (type == 30) {
            g5r_SpecObject* ftype = g5r_spec_linked_object(object, "ftype");
            const g5r_SpecAttribute* last = g5r_spec_last_attribute(ftype);
            if (last != nullptr && last->ValueCount() == 1 &&
                last->values[0].kind == g5r_kValueBoolean) {
                // The value is stored as a boolean, but its integer is used as the type number for
                // all the tests that follow. Only the local copy of type changes; the caller goes
                // on with 30.
                type = last->values[0].integer;
            }
        }
        if (type == 77) {
            // The order of these tests sets the precedence: a late type other than "Open_body" is
            // shown untranslated before the node is considered, and an ordered set wins over both
            // kinds of external references. The object id is also tested against 0, so that an
            // unset id in the build state cannot match a node whose id is 0 too.
            if (late != u"Open_body") {
                t = late;
            } else if (node != nullptr && node->IsFeat_GSMTool_Type1()) {
                t = fixed(u"Ordered Geometrical Set");
            } else if (node != nullptr && node->specObject == state.externalReferencesBodyId &&
                       node->specObject != 0) {
                t = fixed(u"External References"), n = -1;
            } else if (node != nullptr &&
                       node->specObject == state.isolatedExternalReferencesBodyId &&
                       node->specObject != 0) {
                t = fixed(u"Isolated External References"), n = -1;
            } else {
                t = fixed(u"Geometrical Set");
            }
        } else if (type == 62 || type == 106) {
            // Both types share the rules and differ in their internal late type name. That
            // internal name and "PartBody" are replaced by the translated "Body", any other late
            // type is shown as it stands, and the main tool is the one case that becomes
            // "PartBody" without a number.
            const char16_t* internal = type == 62 ? u"MechanicalTool" : u"HybridBody";
            if (type == 62 && node != nullptr && node->specObject == state.mainToolId &&
                state.mainToolId != 0) {
                t = fixed(u"PartBody"), n = -1;
            } else if (late != internal && late != u"PartBody") {
                t = late;
            } else {
                t = fixed(u"Body");
            }
        } else if (n != -1) {
            t = display(type);
        }
    } else if (catalogue == "WF2D.feat") {
        if (node != nullptr && node->IsFeat_SketchSupport()) n = -1;
        t = display(type);
    } else if (catalogue == "AxisSystem.feat") {
        t = late;
        if (late == u"AxisSystem") {
            t = display(type);
            // The sign is checked before the cast, since a negative id would turn into a large
            // unsigned number and could match by accident. "Absolute " is put in front as English
            // text in every language.
            if (object->objectId >= 0 &&
                static_cast<unsigned>(object->objectId) == state.absoluteAxisSystemId) {
                t = u"Absolute " + t;
                n = -1;
            }
        } else {
            // A late type other than "AxisSystem" is itself used as the name, so no number is
            // added.
            n = -1;
        }
    } else if (catalogue == "TechnoResult.feat" || catalogue == "PartDesignTR.feat") {
        n = -1;
        t = display(type);
    } else if (catalogue == "SpdFunctionalStartups.CATfct") {
        static constexpr std::pair<int, const char16_t*> kFunctional[] = {
            {4, u"Cut"},    {5, u"Cutout"}, {6, u"Extrude"},
            {9, u"Pocket"}, {13, u"Rib"},   {14, u"Shell Properties"}};
        for (const auto& [number, text] : kFunctional) {
            if (number == type) t = fixed(text);
        }
    } else if (catalogue == "CATShfFeature.feat") {
        t = SheetMetalName(object, type, display, fixed);
    } else if (catalogue == "CATBIWDesignCatalogueStartUps.feat") {
        t = display(type);
        if (type == 8 || type == 19) {
            // Without a "HoleShape" link the name stays empty, and the caller falls back to its
            // alias or late type name instead of the general display name.
            t.clear();
            std::string shapeCatalogue;
            std::int32_t shapeType = -1;
            if (const g5r_SpecObject* shape = g5r_spec_linked_object(object, "HoleShape")) {
                g5r_spec_object_get_type(shape, shapeCatalogue, shapeType);
                t = display(shapeType);
                if (type == 19) {
                    // The last four characters of the shape's name give way to the display name of
                    // type 19: of a ten-character name the first six remain. The size test avoids
                    // an unsigned wrap in size() - 4 and leaves nothing of names with four
                    // characters or fewer.
                    t = t.size() > 4 ? t.substr(0, t.size() - 4) : std::u16string();
                    t += display(19);
                }
            }
        }
    } else if (catalogue == "CATCompositesFeaturesStartUps.feat") {
        t = display(type);
        const g5r_SpecValue* context = IntegerValue(object, "CPDContext");
        if (type == 3 && context != nullptr && context->integer == 1) t += fixed(u"(Engineering)");
        if (type == 3 && context != nullptr && context->integer == 2) {
            t += fixed(u"(Manufacturing)");
        }
    } else if (catalogue == "CATCoFeaturesStartUps.feat") {
        t = display(type);
        // The link is looked up for every type but used only for 36. The null test in the
        // condition is needed because LateTypeName dereferences its argument.
        if (const g5r_SpecObject* zones = g5r_spec_linked_object(object, "ZonesGroup");
            type == 36 && zones != nullptr) {
            t += u" " + LateTypeName(zones);
        }
    } else if (catalogue == "CATSmNewCatalogueStartUps.feat") {
        if (type == 50) {
            if (const g5r_SpecValue* flange = IntegerValue(object, "Flange_Type")) {
                // "Tear Drop" here and "Tear drop" in SheetMetalName are separate rows of the name
                // table, because the look-up compares case.
                t = fixed(flange->integer == 4 ? u"Tear Drop" : u"Flange");
            }
        } else if (type == 9) {
            if (const g5r_SpecObject* hole = g5r_spec_linked_object(object, "CATSmHoleType")) {
                const g5r_SpecValue* kind = LastInteger(hole);
                // A hole type without a readable integer counts as a plain hole; from 4 upwards it
                // is a circular cutout.
                t = fixed(kind != nullptr && kind->integer > 3 ? u"Circular Cutout" : u"Hole");
            }
        } else {
            t = display(type);
        }
    } else if (catalogue == "CATSmdCatalogueStartUps.feat") {
        t = display(type);
        const g5r_SpecObject* bend = g5r_spec_linked_object(object, "Bend_Surface");
        if (type == 4 && bend != nullptr && g5r_is_CATSmd_CylindricalBendSurf(bend)) {
            t = u"Cylindrical " + t;
        }
        if (const g5r_SpecObject* wall = g5r_spec_linked_object(object, "NewWallOnEdge_Type");
            type == 1913 && wall != nullptr) {
            const g5r_SpecAttribute* last = g5r_spec_last_attribute(wall);
            const g5r_SpecValue* first = g5r_spec_attribute_get_entry(last, 0);
            // Only the low byte is tested, so 1 selects the new wall, while 256, whose low byte is
            // 0, selects the wall with bend.
            const bool newWall = first != nullptr && (first->integer & 0xff) != 0;
            t = fixed(newWall ? u"New Wall On Edge" : u"Wall On Edge with Bend");
        }
    } else {
        static constexpr const char* kPlain[] = {"PartDesign.feat",
                                                 "PRTSKETCH.feat",
                                                 "CATStFeaturesStartUps.feat",
                                                 "CATStDynAnalysisStartUps.feat",
                                                 "CATAssyFeat.feat",
                                                 "ElectricalDictionary.feat",
                                                 "CATMmFunctionalFeatures.feat",
                                                 "PartDesignFunctional.feat",
                                                 "CATSmaCatalogueStartUps.feat",
                                                 "CATCoFeaturesHF16SP4StartUps.feat"};
        // A catalogue found neither in the branches above nor in this list leaves t empty.
        // "Literals.feat" is one of these; its names are worked out in g5r_feature_display_name.
        for (const char* name : kPlain) {
            if (catalogue == name) t = display(type);
        }
    }
    return t;
}

}  // namespace

// The match is exact and case-sensitive. Text without a row comes back unchanged, so a missing
// translation shows as English rather than as an empty name. Languages other than 1 and 2 take the
// English column.
std::u16string g5r_feature_fixed_name(const char16_t* english, int language)
{
    // Compared in place: a string made per row cost more than the look-up.
    const std::u16string_view wanted = english;
    for (const FixedName& row : kFixedNames) {
        if (row.english != wanted) continue;
        if (language == 1) return row.french;
        if (language == 2) return row.italian;
        return row.english;
    }
    return english;
}

// An unknown catalogue, a failed look-up and a null text all give an empty string, which TypeName
// and its caller treat as having no type name.
std::u16string g5r_feature_type_display_name(const std::string& catalogue, int type, int language)
{
    const int slot = g5r_catalog_index_from_name(Kit_string(catalogue.c_str()));
    const char16_t* text = nullptr;
    if (slot < 0 || g5r_catalog_type_display_name(slot, type, &text, language) != 0 ||
        text == nullptr) {
        return {};
    }
    return text;
}

// Tries the sources from the most to the least specific: stored alias and name strings first, then
// the type rules, then the late type name. The stored strings are returned as they are, without an
// instance number. The result is 0 with a name, or -1001 when the object is null or no rule
// applies.
int g5r_feature_display_name(const g5r_SpecObject* object, std::u16string& name, g5r_TreeNode* node,
                             int language)
{
    name.clear();
    if (object == nullptr) return -1001;
    if (language < 0 || language > 2) language = 0;
    const bool explicitAxis = IsExplicitAxis(object);
    // Presence is what counts, so a stored alias that is empty still ends the search with that
    // text. With the values 0 and 1 in "_MMListOfInt", the alias "Pad.1" becomes "Copy of Pad.1".
    // Explicit axes skip both alias attributes and can still be named by the attributes that
    // follow.
    if (HasString(object, "_MMCopyAlias") && !explicitAxis) {
        name = CopyPrefix(object) + StringValue(object, "_MMCopyAlias");
        return 0;
    }
    if (HasString(object, "MMAlias") && !explicitAxis) {
        name = StringValue(object, "MMAlias");
        return 0;
    }
    if (HasString(object, "name")) {
        name = StringValue(object, "name");
        return 0;
    }
    std::string catalogue;
    std::int32_t type = -1;
    // A failed query does not end the search at once: "Name" and the string literal case below
    // still use the catalogue and type it may have filled in.
    const bool typed = g5r_spec_object_get_type(object, catalogue, type) == 0;
    // "Name" is a different attribute from the lower-case "name" above. In these four catalogues
    // it is passed over and the naming goes on with the type rules.
    if (HasString(object, "Name") && catalogue != "TCACAVAOVAFeatureCatalog.CATfct" &&
        catalogue != "TCACAVAVision2FeatureCatalog.CATfct" &&
        catalogue != "TCACAVASafetyFeatureCatalog.CATfct" &&
        catalogue != "TCACAVAVisionFeatureCatalog.CATfct") {
        name = StringValue(object, "Name");
        return 0;
    }
    int n = object->instanceNumber;
    std::u16string candidate;
    std::u16string prefix;
    if (HasString(object, "CkeAliasName")) {
        candidate = StringValue(object, "CkeAliasName");
        // The alias is only a candidate: a non-empty type name replaces it later. The number stays
        // off in that case too, unless a rule changes n again.
        n = -1;
    }
    if (!typed) {
        if (catalogue == "Literals.feat" && type == 5) {
            name = u"String";
            return 0;
        }
        return -1001;
    }
    const std::u16string late = LateTypeName(object);
    // With no usable type or an unknown catalogue only the late type name is left. It replaces
    // even an alias found above, though n may still be -1 from that alias.
    if (type == -1 || g5r_catalog_index_from_name(Kit_string(catalogue.c_str())) < 0) {
        candidate = late;
        if (candidate.empty()) return -1001;
        name = WithNumber(prefix, candidate, n);
        return 0;
    }
    // Must run before WithNumber, since it may change n and prefix through the references.
    const std::u16string t = TypeName(object, catalogue, type, node, language, n, prefix);
    if (!t.empty()) candidate = t;
    if (catalogue == "Literals.feat") {
        if (type == 177) {
            g5r_SpecObject* owner = nullptr;
            if (!object->ownerIds.empty()) g5r_spec_get_object(owner, object->ownerIds.front());
            std::string ownerCatalogue;
            std::int32_t ownerType = -1;
            g5r_spec_object_get_type(owner, ownerCatalogue, ownerType);
            // TypeName gives nothing for this catalogue, so the candidate can only be the alias
            // here. Clearing it for a parameter whose first owner has this type sends it on to the
            // late type rules below.
            if (ownerCatalogue == "MechMod.feat" && ownerType == 4) candidate.clear();
        }
        const auto display = [&](int k) {
            return g5r_feature_type_display_name(catalogue, k, language);
        };
        if (candidate.empty() && (type == 35 || type == 53 || type == 174 || type == 175)) {
            candidate = display(type);
            // Types 35 and 53 are shown without a number, while 174 and 175 keep theirs.
            if (type == 35 || type == 53) n = -1;
            name = WithNumber(prefix, candidate, n);
            return name.empty() ? -1001 : 0;
        }
        if (candidate.empty()) {
            if (late == u"ParameterSet") {
                name = g5r_feature_fixed_name(u"Parameters", language);
            } else if (late == u"ExternalParameterSet") {
                name = g5r_feature_fixed_name(u"External Parameters", language);
            } else if (late == u"RelationSet") {
                name = display(43);
            } else if (late == u"RelationExpFct") {
                name = display(38);
            } else {
                // The remaining literals are translated through the parameter dictionary and keep
                // their late type when it has no entry. These names return directly, without a
                // number, and with status 0 even if the late type is empty.
                const auto& dictionary = g5r_parameter_names();
                const auto found = dictionary.find(late);
                name = found != dictionary.end() ? found->second : late;
            }
            return 0;
        }
    } else {
        static constexpr const char* kLateNamed[] = {"CATCoAnalysisFeat.feat",
                                                     "DCMMstMasterData.CATfct",
                                                     "CATUdfDesign.feat",
                                                     "VAMGeoFeatureCatalog.CATfct",
                                                     "CENCELCatalog.CATfct",
                                                     "CATUdfGeneric.feat",
                                                     "WF3D.feat"};
        // The late type name is used when nothing else gave a candidate, and for the listed
        // catalogues it also replaces an alias or type name already found.
        bool lateNamed = candidate.empty();
        for (const char* named : kLateNamed) lateNamed = lateNamed || catalogue == named;
        if (lateNamed) candidate = late;
    }
    if (candidate.empty()) return -1001;
    name = WithNumber(prefix, candidate, n);
    return 0;
}
