// Display names of the parameters that features create, by their internal
// late type names. Rows without a French or Italian text of their own read
// as English.
#include <string>

#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_tree.h"

namespace {

struct ParamName {
    const char16_t* key;
    const char16_t* english;
    const char16_t* french;   // null: English
    const char16_t* italian;  // null: English
};

constexpr ParamName kParamNames[] = {
    {u"GlobalValue", u"Thickness", u"Sur\u00e9paisseur", u"Sur\u00e9paisseur"},
    {u"MarginSize", u"Margin", u"Marge", u"Marge"},
    {u"RidgeSize", u"Width", u"Epaisseur", u"Epaisseur"},
    {u"WrapSize", u"Wrap size", nullptr, nullptr},
    {u"SecondMarginSize", u"Second margin", nullptr, nullptr},
    {u"SecondRidgeSize", u"Second width", nullptr, nullptr},
    {u"FirstHeight", u"First height", nullptr, nullptr},
    {u"SecondHeight", u"Second height", nullptr, nullptr},
    {u"Width", u"Width", nullptr, u"Larghezza"},
    {u"Diameter", u"Diameter", nullptr, nullptr},
    {u"Length", u"Length", u"Distance", u"Lunghezza"},
    {u"Radius", u"Radius", nullptr, nullptr},
    {u"GSOBump", u"Bump", nullptr, nullptr},
    {u"GSOJunction", u"Junction", nullptr, nullptr},
    {u"GSOSeatDiabolo", u"Diabolo", u"Diabolo", u"Sede a incasso"},
    {u"GSOShapeMorphing", u"Wrap Curve", nullptr, nullptr},
    {u"GSOVariableOffset", u"Variable Offset", nullptr, nullptr},
    {u"GSOWrapCurve", u"Wrap Curve", nullptr, nullptr},
    {u"GSOWrapSurface", u"Wrap Surface", nullptr, nullptr},
    {u"2DViewDfltCornerRad", u"Default corner radius", nullptr, nullptr},
    {u"2DViewThicknessVal", u"Thickness", nullptr, nullptr},
    {u"A", u"A", nullptr, nullptr},
    {u"Activity", u"Activity", u"Activit\u00e9", u"Attivit\u00e0"},
    {u"Activity2", u"Activity", u"Activit\u00e9", u"Attivit\u00e0"},
    {u"Angle", u"Angle", nullptr, nullptr},
    {u"AnglePos", u"Position angle", nullptr, nullptr},
    {u"Angle1", u"Angle1", nullptr, nullptr},
    {u"Angle2", u"Angle2", nullptr, nullptr},
    {u"Angle3", u"Angle3", nullptr, nullptr},
    {u"Angle4", u"Angle4", nullptr, nullptr},
    {u"AngularTolerance", u"Angular threshold", u"Seuil angulaire", u"Soglia angolare"},
    {u"AngularThreshold", u"Angular threshold", u"Seuil angulaire", u"Soglia angolare"},
    {u"B", u"B", nullptr, nullptr},
    {u"C", u"C", u"C", u"c"},
    {u"CurvatureDev", u"Curvature deviation", nullptr, nullptr},
    {u"CurvatureThreshold", u"Curvature threshold", nullptr, nullptr},
    {u"D", u"D", nullptr, nullptr},
    {u"DeformationDistance", u"Deformation distance", nullptr, nullptr},
    {u"DevUserG0", u"Distance objective", u"Objectif de continuit\u00e9 en point",
     u"Distanza obiettivo"},
    {u"DevUserG1", u"Tangency objective", nullptr, nullptr},
    {u"DistanceThreshold", u"Distance threshold", nullptr, nullptr},
    {u"DraftAngle", u"Draft angle", nullptr, nullptr},
    {u"End", u"End", nullptr, nullptr},
    {u"EndingRadius", u"Ending radius", nullptr, nullptr},
    {u"EndLimStartTension", u"Second support T1", nullptr, nullptr},
    {u"EndLimEndTension", u"Second support T2", nullptr, nullptr},
    {u"H", u"H", nullptr, nullptr},
    {u"Height", u"Height", nullptr, nullptr},
    {u"Length1", u"Length1", nullptr, nullptr},
    {u"Length2", u"Length2", nullptr, nullptr},
    {u"Lim1", u"Lim1", nullptr, nullptr},
    {u"Lim2", u"Lim2", nullptr, nullptr},
    {u"MaximumDeviation", u"Maximum deviation", nullptr, nullptr},
    {u"MergeDist", u"Merging distance", u"Distance de confusion", u"Apertura massima gestita"},
    {u"Offset", u"Offset", nullptr, nullptr},
    {u"Offset1", u"Offset1", nullptr, nullptr},
    {u"Offset2", u"Offset2", nullptr, nullptr},
    {u"Precision", u"Precision", nullptr, nullptr},
    {u"Pitch", u"Pitch", nullptr, nullptr},
    {u"Pitch2", u"Pitch2", nullptr, nullptr},
    {u"Pnt1X", u"Pnt1X", nullptr, nullptr},
    {u"Pnt1Y", u"Pnt1Y", nullptr, nullptr},
    {u"Pnt1Z", u"Pnt1Z", nullptr, nullptr},
    {u"Pnt2X", u"Pnt2X", nullptr, nullptr},
    {u"Pnt2Y", u"Pnt2Y", nullptr, nullptr},
    {u"Pnt2Z", u"Pnt2Z", nullptr, nullptr},
    {u"RadiusEnd", u"End radius", nullptr, nullptr},
    {u"Ratio", u"Ratio", nullptr, nullptr},
    {u"RatioX", u"X", u"X", u"X"},
    {u"RatioY", u"Y", u"Y", u"Y"},
    {u"RatioZ", u"Z", u"Z", u"Z"},
    {u"RatioX2", u"X", u"X", u"X"},
    {u"RatioY2", u"Y", u"Y", u"Y"},
    {u"RatioZ2", u"Z", u"Z", u"Z"},
    {u"RatioX3", u"X", u"X", u"X"},
    {u"RatioY3", u"Y", u"Y", u"Y"},
    {u"RatioZ3", u"Z", u"Z", u"Z"},
    {u"RcVal", u"Radius", u"Rayon", u"Raggio"},
    {u"RefAngle", u"Reference angle", nullptr, nullptr},
    {u"Revolutions", u"Revolutions", nullptr, nullptr},
    {u"SharpnessAngle", u"Sharpness angle", nullptr, nullptr},
    {u"Start", u"Start", nullptr, nullptr},
    {u"StartingRadius", u"Starting radius", nullptr, nullptr},
    {u"StartLimStartTension", u"First support T1", nullptr, nullptr},
    {u"StartLimEndTension", u"First support T2", nullptr, nullptr},
    {u"TangencyAngle", u"Tangency angle", nullptr, nullptr},
    {u"TangencyThreshold", u"Tangency threshold", nullptr, nullptr},
    {u"Tension", u"Tension", nullptr, nullptr},
    {u"Tension1", u"Tension1", nullptr, nullptr},
    {u"Tension2", u"Tension2", nullptr, nullptr},
    {u"TgtNorme", u"Tension", u"Tension", u"Tensione"},
    {u"TrickyFaces", u"Erroneous sub-elements", u"Sous-\u00e9l\u00e9ments erron\u00e9s",
     u"Elementi secondari errati"},
    {u"V", u"V", nullptr, nullptr},
    {u"X", u"X", nullptr, nullptr},
    {u"XPos", u"XPos", nullptr, nullptr},
    {u"Y", u"Y", nullptr, nullptr},
    {u"YPos", u"YPos", nullptr, nullptr},
    {u"Z", u"Z", nullptr, nullptr},
    {u"CornerRadius", u"3D Corner radius", u"Rayon des coins 3D", u"Raggio del raccordo 3D"},
    {u"CornerTension", u"Corner tension", nullptr, nullptr},
    {u"CenterTension", u"Center tension", nullptr, nullptr},
    {u"Deviation", u"Deviation", nullptr, nullptr},
    {u"SmoothAngle", u"SmoothAngle", u"AngleLissage", u"Angolo di lisciatura"},
    {u"ConicParam", u"Conic parameter", nullptr, nullptr},
    {u"ChordLength", u"Chord length", nullptr, nullptr},
};

}  // namespace

void g5r_load_language_dictionaries(int language)
{
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    state.parameterNames.clear();
    for (const ParamName& row : kParamNames) {
        const char16_t* text = row.english;
        if (language == 1 && row.french != nullptr) text = row.french;
        if (language == 2 && row.italian != nullptr) text = row.italian;
        state.parameterNames[row.key] = text;
    }
    state.parameterNamesLoaded = true;
}
