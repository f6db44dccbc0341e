#pragma once
// The read options that the kit's readers consult, and the holder through
// which a session owns them.

#include <cstdint>

struct Kit_ReadOptions {
    uint8_t acisReaderChoice;
    uint8_t keepLargeWireframe;
    uint8_t buildDimensionPresentation;
    uint8_t dimensionValuesUnscaled;
    uint8_t wireframeSecondBuild;
    uint8_t leaderEndAdjust;
    uint8_t symbolFontOption;
    uint8_t drawingReaderSwitch;
    uint8_t cgmFaceSwitch;
    uint8_t surfacePostTreatment;
    uint8_t unitSurfaceRanges;
    uint8_t cstPreRead;
    uint8_t cgmOptionalRecords;
    uint8_t cgmSurfaceFullRead;
    uint8_t cgmBuildCheck;
    uint8_t cgmBuildMode;
    uint8_t surfaceExtraRecords;
    uint8_t skipLinkedDocuments;
    uint8_t dimensionTextMode;
    uint8_t remapReferences;
    uint8_t correspExtraPass;
    uint8_t tessellationTest;
    uint8_t faceWithoutSurface;
    uint8_t dressUpGeometryOff;
    uint8_t meshStepOff;
    uint8_t dressUpTextOff;
    uint8_t skipFdt;
    uint8_t allObjectsReferenced;
    uint8_t skipKinematics;
    uint8_t viewNameSwitch;
    int8_t hiddenEntitiesMode;
    uint8_t numberFormatFlag;
    uint8_t pointTransformScaled;
    int32_t numberFormatPrecision;
    int32_t curveSampleCount;
    uint8_t boundaryLoopSwitch;
    int8_t conicExactConversion;
    uint8_t transformSkipChildren;
    int32_t approximationCount;
    uint8_t nurbsSurfaceExtraStep;
    uint8_t searchLinkedDocuments;
    uint8_t documentTreeSwitch;
    int32_t language;
    // Single-entity translation of the V5 reader: 1 translates an object on
    // every call, else only on the first; B-spline conversion of wire edges
    // and faces (0 none, 1 exact, 2 with tolerance 1.0); reference points
    // named by their Corresp id.
    uint8_t translateAgain;
    uint8_t bsplineConversionMode;
    uint8_t correspIdentifier;
    // Drawing reader: views blanked in the drawing left out; the texts,
    // callouts, arrows and fills of a view's dress-up left out; its
    // generated geometry, 2D features and axis lines left out; its
    // dimensions left out; a single quick detail centred on its box.
    uint8_t skipBlankedViews;
    uint8_t skipAnnotations;
    uint8_t skipDrawingGeometry;
    uint8_t skipDrawingDimensions;
    uint8_t quickDetailCentring;
    // Dimension builder: 2 builds a dimension from the V4 element it stands
    // on when that element decodes, any other value by its type code; the
    // line layout lays a decoded element out at once unless it is 0.
    uint8_t dimensionSourceMode;
    // Linked documents of a product: 1 leaves the annotation sets of linked
    // sub-products unread; 1 takes a document found under a link's name
    // that does not hold the link's identifier, the component taking the
    // document's identifier (when no document holding it is found).
    uint8_t skipAnnotationSetStatus;
    uint8_t adoptDocumentUuid;

    // The address of the current options pointer: the session's while one is
    // started, else a process-wide pointer that nothing fills.
    static Kit_ReadOptions** Current();
    static int SetDefaults(Kit_ReadOptions* options);
    static void ResetCurrent();
    static void Free(Kit_ReadOptions*& options);
    static Kit_ReadOptions* SetBuildDimensionPresentation(int value);
    static int GetSymbolFontOption();
    static int GetHiddenEntitiesMode();
    static int GetLanguage();
};

// Owns one options record and its is-default byte.
class Kit_ReadOptionsHolder {
public:
    Kit_ReadOptionsHolder() = default;
    ~Kit_ReadOptionsHolder();
    Kit_ReadOptionsHolder(const Kit_ReadOptionsHolder&) = delete;
    Kit_ReadOptionsHolder& operator=(const Kit_ReadOptionsHolder&) = delete;

    // Creates the options with their defaults; the holder counts as default.
    void Allocate();
    // Writes the defaults again; the is-default byte is left alone.
    void Reset();
    bool IsDefault() const;
    Kit_ReadOptions** OptionsSlot();

private:
    struct Record {
        Kit_ReadOptions* options = nullptr;
        uint8_t isDefault = 0;
    };
    Record* record_ = nullptr;
};
