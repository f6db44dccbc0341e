// Display names of the parameters that features create, by their internal
// late type names, in English, French and Italian.
#include <string>

#include "kit/features/g5r_feature_display_name.h"
#include "kit/features/g5r_feature_tree.h"

namespace {

// One row holds a key and its text in each language. The three text members share one type, so
// that Fill can be told by a pointer to member which column to read; a further language needs a
// member here, a text in each row and a fill function of its own.
struct ParamName {
    // Becomes the key of the dictionary as it stands, so its spelling and case must match the
    // internal name exactly.
    const char16_t* key;
    const char16_t* english;
    const char16_t* french;
    const char16_t* italian;
};

constexpr ParamName kParamNames[] = {
    {u"GlobalValue", u"Thickness", u"Sur\u00e9paisseur", u"Sur\u00e9paisseur"},
    {u"MarginSize", u"Margin", u"Marge", u"Marge"},
    {u"RidgeSize", u"Width", u"Epaisseur", u"Epaisseur"},
    {u"WrapSize", u"Wrap size", u"Taille d'enveloppe", u"Taille d'enveloppe"},
    {u"SecondMarginSize", u"Second margin", u"Seconde marge", u"Seconde marge"},
    {u"SecondRidgeSize", u"Second width", u"Seconde \u00e9paisseur", u"Seconde \u00e9paisseur"},
    {u"FirstHeight", u"First height", u"Premi\u00e8re hauteur", u"Premi\u00e8re hauteur"},
    {u"SecondHeight", u"Second height", u"Seconde hauteur", u"Seconde hauteur"},
    {u"Width", u"Width", u"Largeur", u"Larghezza"},
    {u"Diameter", u"Diameter", u"Diam\u00e8tre", u"Diametro"},
    {u"Length", u"Length", u"Distance", u"Lunghezza"},
    {u"Radius", u"Radius", u"Rayon", u"Raggio"},
    {u"GSOBump", u"Bump", u"Bosse", u"Protuberanza"},
    {u"GSOJunction", u"Junction", u"Raccord", u"Giunzione"},
    {u"GSOSeatDiabolo", u"Diabolo", u"Diabolo", u"Sede a incasso"},
    {u"GSOShapeMorphing", u"Wrap Curve", u"D\u00e9formation par courbes", u"Deformazione con curve"},
    {u"GSOVariableOffset", u"Variable Offset", u"D\u00e9calage variable", u"Offset variabile"},
    {u"GSOWrapCurve", u"Wrap Curve", u"D\u00e9formation par courbes", u"Deformazione con curve"},
    {u"GSOWrapSurface", u"Wrap Surface", u"D\u00e9formation par surfaces", u"Deformazione con superfici"},
    {u"2DViewDfltCornerRad", u"Default corner radius", u"Rayon de coin par d\u00e9faut", u"Raggio di raccordo predefinito"},
    {u"2DViewThicknessVal", u"Thickness", u"Epaisseur", u"Spessore"},
    {u"A", u"A", u"A", u"A"},
    {u"Activity", u"Activity", u"Activit\u00e9", u"Attivit\u00e0"},
    {u"Activity2", u"Activity", u"Activit\u00e9", u"Attivit\u00e0"},
    {u"Angle", u"Angle", u"Angle", u"Angolo"},
    {u"AnglePos", u"Position angle", u"Angle de position", u"Angolo di posizione"},
    {u"Angle1", u"Angle1", u"Angle1", u"Angolo1"},
    {u"Angle2", u"Angle2", u"Angle2", u"Angolo2"},
    {u"Angle3", u"Angle3", u"Angle3", u"Angolo3"},
    {u"Angle4", u"Angle4", u"Angle4", u"Angolo4"},
    {u"AngularTolerance", u"Angular threshold", u"Seuil angulaire", u"Soglia angolare"},
    {u"AngularThreshold", u"Angular threshold", u"Seuil angulaire", u"Soglia angolare"},
    {u"B", u"B", u"B", u"B"},
    {u"C", u"C", u"C", u"c"},
    {u"CurvatureDev", u"Curvature deviation", u"Ecart de courbure", u"Deviazione di curvatura"},
    {u"CurvatureThreshold", u"Curvature threshold", u"Seuil de courbure", u"Soglia di curvatura"},
    {u"D", u"D", u"D", u"D"},
    {u"DeformationDistance", u"Deformation distance", u"Distance de d\u00e9formation", u"Distanza di deformazione"},
    {u"DevUserG0", u"Distance objective", u"Objectif de continuit\u00e9 en point", u"Distanza obiettivo"},
    {u"DevUserG1", u"Tangency objective", u"Objectif de continuit\u00e9 en tangence", u"Obiettivo di tangenza"},
    {u"DistanceThreshold", u"Distance threshold", u"Seuil de distance", u"Soglia di distanza"},
    {u"DraftAngle", u"Draft angle", u"Angle de d\u00e9pouille", u"Angolo di sformo"},
    {u"End", u"End", u"Fin", u"Fine"},
    {u"EndingRadius", u"Ending radius", u"Rayon de fin", u"Raggio finale"},
    {u"EndLimStartTension", u"Second support T1", u"Second support T1", u"Secondo supporto T1"},
    {u"EndLimEndTension", u"Second support T2", u"Second support T2", u"Secondo supporto T2"},
    {u"H", u"H", u"H", u"H"},
    {u"Height", u"Height", u"Hauteur", u"Altezza"},
    {u"Length1", u"Length1", u"Longueur1", u"Lunghezza1"},
    {u"Length2", u"Length2", u"Longueur2", u"Lunghezza2"},
    {u"Lim1", u"Lim1", u"Lim1", u"Lim1"},
    {u"Lim2", u"Lim2", u"Lim2", u"Lim2"},
    {u"MaximumDeviation", u"Maximum deviation", u"Ecart maximal", u"Deviazione massima"},
    {u"MergeDist", u"Merging distance", u"Distance de confusion", u"Apertura massima gestita"},
    {u"Offset", u"Offset", u"D\u00e9calage", u"Offset"},
    {u"Offset1", u"Offset1", u"D\u00e9calage1", u"Offset1"},
    {u"Offset2", u"Offset2", u"D\u00e9calage2", u"Offset2"},
    {u"Precision", u"Precision", u"Pr\u00e9cision", u"Precisione"},
    {u"Pitch", u"Pitch", u"Pas", u"Passo"},
    {u"Pitch2", u"Pitch2", u"Pas2", u"Passo2"},
    {u"Pnt1X", u"Pnt1X", u"Pnt1X", u"Pnt1X"},
    {u"Pnt1Y", u"Pnt1Y", u"Pnt1Y", u"Pnt1Y"},
    {u"Pnt1Z", u"Pnt1Z", u"Pnt1Z", u"Pnt1Z"},
    {u"Pnt2X", u"Pnt2X", u"Pnt2X", u"Pnt2X"},
    {u"Pnt2Y", u"Pnt2Y", u"Pnt2Y", u"Pnt2Y"},
    {u"Pnt2Z", u"Pnt2Z", u"Pnt2Z", u"Pnt2Z"},
    {u"RadiusEnd", u"End radius", u"Rayon de fin", u"Raggio finale"},
    {u"Ratio", u"Ratio", u"Rapport", u"Rapporto"},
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
    {u"RefAngle", u"Reference angle", u"Angle de r\u00e9f\u00e9rence", u"Angolo di riferimento"},
    {u"Revolutions", u"Revolutions", u"R\u00e9volutions", u"Giri"},
    {u"SharpnessAngle", u"Sharpness angle", u"Angle de vivacit\u00e9", u"Angolo di spigolo vivo"},
    {u"Start", u"Start", u"D\u00e9but", u"Inizio"},
    {u"StartingRadius", u"Starting radius", u"Rayon de d\u00e9but", u"Raggio iniziale"},
    {u"StartLimStartTension", u"First support T1", u"Premier support T1", u"Primo supporto T1"},
    {u"StartLimEndTension", u"First support T2", u"Premier support T2", u"Primo supporto T2"},
    {u"TangencyAngle", u"Tangency angle", u"Angle de tangence", u"Angolo di tangenza"},
    {u"TangencyThreshold", u"Tangency threshold", u"Seuil de tangence", u"Soglia di tangenza"},
    {u"Tension", u"Tension", u"Tension", u"Tensione"},
    {u"Tension1", u"Tension1", u"Tension1", u"Tensione1"},
    {u"Tension2", u"Tension2", u"Tension2", u"Tensione2"},
    {u"TgtNorme", u"Tension", u"Tension", u"Tensione"},
    {u"TrickyFaces", u"Erroneous sub-elements", u"Sous-\u00e9l\u00e9ments erron\u00e9s", u"Elementi secondari errati"},
    {u"V", u"V", u"V", u"V"},
    {u"X", u"X", u"X", u"X"},
    {u"XPos", u"XPos", u"XPos", u"XPos"},
    {u"Y", u"Y", u"Y", u"Y"},
    {u"YPos", u"YPos", u"YPos", u"YPos"},
    {u"Z", u"Z", u"Z", u"Z"},
    {u"CornerRadius", u"3D Corner radius", u"Rayon des coins 3D", u"Raggio del raccordo 3D"},
    {u"CornerTension", u"Corner tension", u"Tension du coin", u"Tensione dell'angolo"},
    {u"CenterTension", u"Center tension", u"Tension centrale", u"Tensione centrale"},
    {u"Deviation", u"Deviation", u"Ecart", u"Deviazione"},
    {u"SmoothAngle", u"SmoothAngle", u"AngleLissage", u"Angolo di lisciatura"},
    {u"ConicParam", u"Conic parameter", u"Param\u00e8tre de conique", u"Parametro della conica"},
    {u"ChordLength", u"Chord length", u"Longueur de corde", u"Lunghezza della corda"},
};

}  // namespace

namespace {

// Stores one column into the current dictionary; a key already there takes
// the new text.
void Fill(const char16_t* ParamName::*column)
{
    // The dictionary lives in the build state that the whole tree build shares, so a fill is seen
    // by every later reader of that state.
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    // Assigning through operator[] inserts a missing key and overwrites a present one. Entries
    // whose key is not in the table stay untouched, which is why a change of language clears the
    // map beforehand. For the key "Width" the French column stores "Largeur" and the Italian one
    // "Larghezza".
    for (const ParamName& row : kParamNames) state.parameterNames[row.key] = row.*column;
    // Set only once all rows are in. It is separate from parameterNamesPending, which a fill
    // leaves alone.
    state.parameterNamesLoaded = true;
}

}  // namespace

// The three fills neither clear the dictionary nor reset the pending flag. If one is called
// directly while a load is still pending, the next g5r_parameter_names call clears its result and
// loads the language of the build state instead.
void g5r_param_names_fill_english() { Fill(&ParamName::english); }
void g5r_param_names_fill_french() { Fill(&ParamName::french); }
void g5r_param_names_fill_italian() { Fill(&ParamName::italian); }

// Replaces the whole dictionary at once, whether or not a load was pending. The language passed in
// is used for this load only and is not stored in the build state, so a later pending load still
// follows state.language.
void g5r_load_language_dictionaries(int language)
{
    // Without this, entries put in under keys that the table does not have would survive the
    // change of language.
    g5r_feature_tree_build_state().parameterNames.clear();
    // The request counts as served from here on; left set, it would make each g5r_parameter_names
    // call clear and refill the map.
    g5r_feature_tree_build_state().parameterNamesPending = false;
    // 1 selects French and 2 Italian.
    if (language == 1) {
        g5r_param_names_fill_french();
    } else if (language == 2) {
        g5r_param_names_fill_italian();
    } else {
        // Any other number, 0 and negative ones included, falls back to English, so an unknown
        // language still gives a filled dictionary.
        g5r_param_names_fill_english();
    }
}

// Loads on demand: the table is copied into the map at the first request after a load was marked
// as pending, and later calls return the map as it is. A call can therefore change the shared
// state, although it looks like a plain read.
const std::map<std::u16string, std::u16string>& g5r_parameter_names()
{
    g5r_FeatureTreeBuildState& state = g5r_feature_tree_build_state();
    // The language is read at this moment, not when the load was marked as pending, so a change
    // made in between still counts.
    if (state.parameterNamesPending) g5r_load_language_dictionaries(state.language);
    // This is a reference to the live map, not a copy. The next load clears it, so iterators and
    // references to single texts must not be kept across a change of language.
    return state.parameterNames;
}
