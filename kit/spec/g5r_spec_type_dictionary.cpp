// The late-type dictionary: the class names that data attributes carry,
// with codes 1 to 153, found through a hash into a 1285-entry index table.
#include <array>
#include <cstring>

#include "kit/spec/g5r_spec_reader.h"

namespace {

// Must match the number of names below. Too few names would leave null entries, which BuildIndex
// would read through Length while compiling, and that stops the build. A code also has to fit a
// uint8_t entry of the index, so 255 is the ceiling.
constexpr int kCodes = 153;
// Four less than the hash's modulus of 1289, so a hash of 1285 to 1288 has no entry. A name in the
// table that hashed there would write past the array in BuildIndex, which is an error at compile
// time.
constexpr int kIndexSize = 1285;

// Entry i holds the name of code i + 1.
constexpr const char* kNames[kCodes] = {
    "SetObject",
    "CATTPSCaptureCGData",
    "CATIAReleaseBloc",
    "PExternalList",
    "CATTPSDirectionsData",
    "CATTPSViewData",
    "CATTPSCGManagerProductData",
    "CATTPSToleranceData",
    "CATTPSDimVisuData",
    "CATTPSCGManagerPartData",
    "CATTPSSetCaptureData",
    "CATTasSDWeibullData",
    "PExternal",
    "CATTPSToleranceWiDRFData",
    "RGEComponent",
    "CATTPSGenerativeDimExtLinkData",
    "CATTasSDPearsonData",
    "CATGenDimEarlyData",
    "RGEGeom",
    "CATTPSDimTolGeneralData",
    "CATTPSTextVisuData",
    "CATEarlyGenPointData",
    "CATEarlyGenDataEvol",
    "CATTPSDeviationData",
    "CATTPSFrameData",
    "CATEarlyShapeData",
    "CATMathPlaneData",
    "TTRSSpec",
    "CATTPSFlagNoteData",
    "CATEarlyExternalDataEvol",
    "PInteger",
    "CATTPSCaptureV4ViewIndexData",
    "CATTPSNoaData",
    "CATTPSStandardVersionData",
    "TTRSRespec",
    "CATTasSDPercentageData",
    "CATTPSExtLinkCaptureViewData",
    "CATTPSDimThreadPitchData",
    "CATTasSDSampleMVCompData",
    "RGESpecObject",
    "CATTPSCaptureV4Data",
    "CATTPSTTRSData",
    "PComponent",
    "CATTPSAttLinksData",
    "CATTPSAnnotationTasData",
    "CATTPSCaptureDataUpgrade01",
    "CATTPSSpecialTextData",
    "CATTPSTolUnitBasisData",
    "Set",
    "BasicEasy",
    "CATEarlyGenPointData2",
    "CATTPSTargetLabelData",
    "RGEApplAttr",
    "PBoolean",
    "CATTPSShiftedProfData",
    "CATTPSProjectedViewData",
    "CATTPSSketchProfileData",
    "CATTPSSetData",
    "CATTPSDRFData",
    "CATTPSExtLinkCaptureCGData",
    "CATTPSBaseData",
    "POctet",
    "CATTPSGenerativeDimData",
    "CATTasSDSampleMVData",
    "CATTPSCapturedTPSsData",
    "CATTPSBagData",
    "CATTPSViewNameData",
    "CATTPSFrameBoxData",
    "CATTPSDistancePtPtData",
    "CATTPSViewRatioData",
    "CATTPSExtLinkCaptureCGIndexData",
    "CATTasSDNormalData",
    "CATTPSCapturePartInstAndBodyData",
    "CATTPSExtLinkData",
    "CATTPSCameraCache",
    "RGEBlocMath",
    "CATTPSCaptureData",
    "CATTPSDatumData",
    "CATTasStatValues",
    "CATTPSDeviationTypeData",
    "CATEarlyExternalData",
    "CATTPSNoaEditData",
    "CATTasSDDiscreteData",
    "PDouble",
    "CATTPSDRFDOFData",
    "MCXProxy",
    "CATTransfoData",
    "CATEarlyBoxData",
    "CATTPSDimVisu",
    "CATTPSCapturedCapture",
    "CATTPSCkeData",
    "CATTasPositioningSystemData",
    "PSpecObject",
    "CATEarlyGenData",
    "CATEarlyTransfoStableData",
    "CATTPSCapturePartInstAndBodyDataUpgrade01",
    "CATTPSCaptureViewData",
    "RGEGSMCurve",
    "CATTPSCaptureViewDataUpgrade01",
    "SetPath",
    "CATTPSFeaturesData",
    "CATTPSViewReframeArea",
    "CATTPSAnnotDataUpgrade01",
    "CATTPSViewTransfData",
    "CATTPSProjectedToleranceData",
    "TTRSGeomCGMIdPart",
    "CATTPSDefaultAnnot",
    "CATTPSIsADefaultAnnot",
    "CATTPSSetRatioData",
    "PString",
    "CATTPSCATIAReleaseData",
    "CATTasSDUniformData",
    "TTRSGeomCGMId",
    "CATTasSDPoissonData",
    "CATTPSDirectionTTRSData",
    "TTRSLocalAxis",
    "CATTasSDSnedecorData",
    "CATTPSDeviationCorrelatedData",
    "CATTPSDimOrientedData",
    "CATTPSTTRSViewData",
    "CATTPSNoaEnhancedData",
    "CATTPSDatumTypeData",
    "CATEarlyHRVData",
    "CATTPSCGManagerBodyData",
    "CATTPSCaptureV4ViewData",
    "CATTPSHiddenText",
    "CATTPSTolFeatData",
    "CATTasSDConstantData",
    "CATTPSTextData",
    "CATTPSSetViewData",
    "CATTPSAssociatedBasicDimData",
    "CATTPSAnaGeomVariationsData",
    "CATTPSAnnotData",
    "CATTPSDimTolGeneralStringData",
    "CATTPSCaptureV4IndexData",
    "CATTPSStatusData",
    "CATTPSCapturePartInstAndBodyIndexData",
    "CATEarlyExternalDataEvol2",
    "CATTPSCaptureView3DData",
    "CATTPSExtLinkListData",
    "CATTPSSetSchemaData",
    "PSpecObjectList",
    "CATEarlyBox2DData",
    "BrpLocation",
    "CATTPSDimensionData",
    "CATTPSTargetData",
    "CATTPSCaptureViewModeData",
    "RGEInteger",
    "CATTPSViewDataUpgrade01",
    "CATTPSFlagNoteDataUpgrade01",
    "CATTPSViewTSData",
    "CATTPSExtractionViewData",
    "CATTasSDTriangularData",
};

// Samples a few characters and the length instead of the whole text, so different texts can share
// a value and a hit must be confirmed by a comparison. "Set" gives 116 * 116 * 83 * 3 = 3350544,
// which leaves 433 after division by 1289. The length must already have passed Hashable.
constexpr std::uint32_t Hash(const char* text, int length)
{
    const auto at = [&](int i) {
        // Sign-extended on purpose: a byte of 0x80 or more then gives the same value whether plain
        // char is signed or not. The arithmetic is unsigned and wraps.
        return static_cast<std::uint32_t>(
            static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    };
    std::uint32_t x = 0;
    if (text[0] == 0x43) {
        // Many names that start with C share their first six characters and a "Data" ending, so
        // this samples positions 6, 9 and the sixth from the end. "CATTPSDRFData" gives 68 * 68 +
        // 13 * 82 = 5690, which leaves 534.
        x = at(6) * at(9) + static_cast<std::uint32_t>(length) * at(length - 6);
    } else {
        x = at(length - 1) * at(2) * at(0) * static_cast<std::uint32_t>(length);
    }
    return x % 1289u;
}

constexpr int Length(const char* text)
{
    // A plain loop because the index is built in a constant expression, where std::strlen cannot
    // be relied on.
    int n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

constexpr bool Hashable(const char* text, int length)
{
    // Keeps the sampled positions inside the text: index 2 needs three characters, and index 9 of
    // a name starting with C needs ten.
    return !(length < 3 || (text[0] == 0x43 && length < 10));
}

constexpr std::array<std::uint8_t, kIndexSize> BuildIndex()
{
    std::array<std::uint8_t, kIndexSize> index{};
    for (int code = 1; code <= kCodes; ++code) {
        const char* name = kNames[code - 1];
        // Zero is left to mean an empty entry, which is why codes start at 1. If two names had the
        // same hash, the later code would overwrite the earlier one and the earlier name could no
        // longer be found, so check this when adding a name.
        index[Hash(name, Length(name))] = static_cast<std::uint8_t>(code);
    }
    return index;
}

constexpr std::array<std::uint8_t, kIndexSize> kIndex = BuildIndex();

}  // namespace

// Does not check the length: the text must have the characters that Hashable asks for.
std::uint32_t g5r_spec_type_hash(const char* text, int length) { return Hash(text, length); }

const char* g5r_spec_name_of_type(int code)
{
    return code >= 1 && code <= kCodes ? kNames[code - 1] : "";
}

int g5r_spec_type_of_name(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const int length = static_cast<int>(std::strlen(text));
    if (!Hashable(text, length)) {
        return 0;
    }
    const std::uint32_t h = Hash(text, length);
    // Remainders 1285 to 1288 lie beyond the table and belong to no name.
    if (h >= static_cast<std::uint32_t>(kIndexSize)) {
        return 0;
    }
    const int code = kIndex[h];
    // The comparison is needed because unknown texts can land on a used entry: "Sxt" also hashes
    // to 433, as the second character is not sampled.
    return code != 0 && std::strcmp(g5r_spec_name_of_type(code), text) == 0 ? code : 0;
}
