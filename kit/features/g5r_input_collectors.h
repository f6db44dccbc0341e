// The input collectors of the feature tree: before the tree is built, each
// spec object's list of child ids (childIds) is filled with the objects the
// tree shows under it, taken from its link attributes, by a common collector,
// an attribute-driven one and the collector of its catalogue. Collectors add
// ids at most once, move inputs out of their former owner's list and, for
// many feature types, empty the list first. A missing attribute, a value of
// another kind or a missing object skips that step.
#pragma once

struct g5r_SpecObject;

// Shared by the collectors.
int g5r_collect_inputs_common(g5r_SpecObject* feature);
int g5r_collect_take_from_owner(g5r_SpecObject* feature, const char* attribute, const char* inner);
int g5r_collect_ratio_inputs(const g5r_SpecObject* holder, const char* attribute,
                             g5r_SpecObject* target);
int g5r_collect_owned_links(g5r_SpecObject* feature, const char* attribute);
int g5r_collect_drop_solids(g5r_SpecObject* feature);

// The attribute-driven collector; view mode 0 unfolded, 1 default 3D, -1.
int g5r_collect_inputs_by_attribute(g5r_SpecObject* feature, int viewMode);

// The catalogue collectors.
int g5r_collect_inputs_CATHybridShape(g5r_SpecObject* feature);
int g5r_collect_inputs_AxisSystem(g5r_SpecObject* feature);
int g5r_collect_inputs_PartDesign(g5r_SpecObject* feature);
int g5r_collect_inputs_Literals(g5r_SpecObject* feature);
int g5r_collect_inputs_MechMod(g5r_SpecObject* feature);
int g5r_collect_inputs_WF2D(g5r_SpecObject* feature);
int g5r_collect_inputs_PRTSKETCH(g5r_SpecObject* feature);
int g5r_collect_inputs_CATAssyFeat(g5r_SpecObject* feature);
int g5r_collect_inputs_CATSmNewCatalogueStartUps(g5r_SpecObject* feature);
int g5r_collect_inputs_CATSmdCatalogueStartUps(g5r_SpecObject* feature);
int g5r_collect_inputs_CATSmaCatalogueStartUps(g5r_SpecObject* feature);
// The vehicle-architecture catalogues ("TCACAVA...CATfct"): 0 for a
// feature of another catalogue or type, -1001 for none.
int g5r_collect_inputs_TCACAVABaseFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVAOVAFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVAVisionFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVAToolsFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVAVision2FeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVASafetyFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_TCACAVAToolboxFeatureCatalog(g5r_SpecObject* feature);
// The one of the seven that the feature's catalogue names; 0 for others.
int g5r_collect_inputs_vehicle(g5r_SpecObject* feature);
int g5r_collect_inputs_VAMGeoFeatureCatalog(g5r_SpecObject* feature);
int g5r_collect_inputs_CATUdfDesign(g5r_SpecObject* feature);
int g5r_collect_inputs_CATStFeaturesStartUps(g5r_SpecObject* feature);
int g5r_collect_inputs_CATBIWDesignCatalogueStartUps(g5r_SpecObject* feature);
int g5r_collect_inputs_ElectricalDictionary(g5r_SpecObject* feature);
int g5r_collect_inputs_CATMmFunctionalFeatures(g5r_SpecObject* feature);
int g5r_collect_inputs_PartDesignFunctional(g5r_SpecObject* feature);
int g5r_collect_inputs_SpdFunctionalStartups(g5r_SpecObject* feature);
int g5r_collect_inputs_CATCompositesFeaturesStartUps(g5r_SpecObject* feature);
// -1 for a null feature.
int g5r_collect_inputs_CATCoFeaturesStartUps(g5r_SpecObject* feature);
int g5r_collect_inputs_CATCoAnalysisFeat(g5r_SpecObject* feature);

// The collector of the object's catalogue, in the driver's order; none for
// other catalogues or an object without late type. 0 when none ran.
int g5r_collect_inputs_by_catalogue(g5r_SpecObject* feature);
