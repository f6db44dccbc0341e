/*
 * Turns a status code into text in two ways, each backed by its own constant table.
 * Kit_ErrorStatusToString() looks in kNames and gives the identifier for logs, while
 * Kit_ErrorStatusReason() looks in kReasons and gives a phrase for the user. Both scan their table
 * from the start and build a fallback text around the number when the code is absent, so neither
 * call fails on an unknown code. The tables are constexpr and need no set-up at program start.
 */
#include "kit/base/kit_status_names.h"

#include "kit/base/kit_status.h"

namespace {

// Pairs a code with its UTF-16 name. The name points at a string literal, which lives as long as
// the program.
struct StatusName {
    int code;
    const char16_t* name;
};

// Codes -1008, -1009, -1010 and 216 have no name on purpose: they are
// reported with the generic text.
constexpr StatusName kNames[] = {
    {kitNoError, u"kitNoError"},
    {kitErrorUserBreak, u"kitErrorUserBreak"},
    {kitErrorAllocation, u"kitErrorAllocation"},
    {kitErrorOpenFiles, u"kitErrorOpenFiles"},
    {kitErrorInputFile, u"kitErrorInputFile"},
    {kitErrorOpenConfigFile, u"kitErrorOpenConfigFile"},
    {kitErrorSchemaNotFound, u"kitErrorSchemaNotFound"},
    {kitErrorOpenInputFile, u"kitErrorOpenInputFile"},
    {kitErrorOpenOutputFile, u"kitErrorOpenOutputFile"},
    {kitErrorLibraryVersion, u"kitErrorLibraryVersion"},
    {kitErrorAPIAlreadyStarted, u"kitErrorAPIAlreadyStarted"},
    {kitErrorAPINotStarted, u"kitErrorAPINotStarted"},
    {kitErrorVersionNotSupported, u"kitErrorVersionNotSupported"},
    {kitErrorFileNotExist, u"kitErrorFileNotExist"},
    {kitErrorEmptyFile, u"kitErrorEmptyFile"},
    {kitTypeNotSupported, u"kitTypeNotSupported"},
    {kitErrorUnspecified, u"kitErrorUnspecified"},
    {kitErrorCannotCompute, u"kitErrorCannotCompute"},
    {kitErrorNullPointer, u"kitErrorNullPointer"},
    {kitErrorOnlyOneOuterSupported, u"kitErrorOnlyOneOuterSupported"},
    {kitErrorOutOfRange, u"kitErrorOutOfRange"},
    {kitErrorNotYetImplemented, u"kitErrorNotYetImplemented"},
    {kitErrorNotProcessed, u"kitErrorNotProcessed"},
    {kitErrTopoUnknown, u"kitErrTopoUnknown"},
    {kitErrorTopologyUnread, u"kitErrorTopologyUnread"},
    {kitWarningNonManifoldTopology, u"kitWarningNonManifoldTopology"},
    {kitWarningTopologyIncomplete, u"kitWarningTopologyIncomplete"},
    {kitTopologyFaceHasNo3DGeom, u"kitTopologyFaceHasNo3DGeom"},
    {kitTopologyShellHasNoFaces, u"kitTopologyShellHasNoFaces"},
    {kitCatiaV4_3dReadErrorFileInvalid, u"kitCatiaV4_3dReadErrorFileInvalid"},
    {kitCatiaV4_3dReadErrorNoModel, u"kitCatiaV4_3dReadErrorNoModel"},
    {kitCatiaV4_3dReadErrorIncompleteFile, u"kitCatiaV4_3dReadErrorIncompleteFile"},
    {kitCatiaV4_3dReadErrorInventory, u"kitCatiaV4_3dReadErrorInventory"},
    {kitCatiaV5_3dReadErrorUnknown, u"kitCatiaV5_3dReadErrorUnknown"},
    {kitCatiaV5_3dReadErrorFileInvalid, u"kitCatiaV5_3dReadErrorFileInvalid"},
    {kitCatiaV5_3dFdtReadErrorUnknown, u"kitCatiaV5_3dFdtReadErrorUnknown"},
    {kitCatiaV5_2dReadErrorUnknown, u"kitCatiaV5_2dReadErrorUnknown"},
    {kitCgrReadErrorUnknown, u"kitCgrReadErrorUnknown"},
    {kitCgrReadingError, u"kitCgrReadingError"},
    {kitCgrColorNotFound, u"kitCgrColorNotFound"},
    {kitCgrBlocEmpty, u"kitCgrBlocEmpty"},
    {kitInventor_3dReadErrorUnknown, u"kitInventor_3dReadErrorUnknown"},
    {kitInventor_3dReadErrorFileInvalid, u"kitInventor_3dReadErrorFileInvalid"},
    {kitInventor_3dReadErrorFileVersion, u"kitInventor_3dReadErrorFileVersion"},
    {kitInventor_3dIAssembly, u"kitInventor_3dIAssembly"},
    {kitIgesReadErrorUnknown, u"kitIgesReadErrorUnknown"},
    {kitIgesReadingError, u"kitIgesReadingError"},
    {kitAcisReadingError, u"kitAcisReadingError"},
    {kitUg3dReadErrorUnknown, u"kitUg3dReadErrorUnknown"},
    {kitUg3dReadErrorFileCorrupt, u"kitUg3dReadErrorFileCorrupt"},
    {kitXmt3dReadErrorUnknown, u"kitXmt3dReadErrorUnknown"},
    {kitXmt3dReadErrorFileCorrupt, u"kitXmt3dReadErrorFileCorrupt"},
    {kitSe3dReadErrorUnknown, u"kitSe3dReadErrorUnknown"},
    {kitSe3dReadErrorFileCorrupt, u"kitSe3dReadErrorFileCorrupt"},
    {kitSw3dReadErrorUnknown, u"kitSw3dReadErrorUnknown"},
    {kitSw3dReadErrorFileCorrupt, u"kitSw3dReadErrorFileCorrupt"},
    {kitWarningUuidMismatch, u"kitWarningUuidMismatch"},
};

// Kept apart from StatusName because the two tables cover different codes: 2003 has a reason but
// no name, and 0 has a name but no reason.
struct StatusReason {
    int code;
    const char* reason;
};

// The codes a document read can end with, said as the user sees them.
constexpr StatusReason kReasons[] = {
    {kitErrorUserBreak, "cancelled"},
    {kitErrorAllocation, "out of memory"},
    {kitErrorOpenFiles, "the file cannot be opened"},
    {kitErrorInputFile, "the file is damaged or of another kind"},
    {kitErrorOpenInputFile, "the file cannot be opened"},
    {kitErrorVersionNotSupported, "its release is not one the reader reads"},
    {kitErrorFileNotExist, "the file is not there"},
    {kitErrorEmptyFile, "the file is empty"},
    {kitTypeNotSupported, "a kind of document the reader does not read"},
    {kitErrorNullPointer, "nothing to read"},
    {kitCatiaV5_3dReadErrorUnknown, "the document could not be read"},
    {kitCatiaV5_3dReadErrorFileInvalid, "its container does not read: the file is damaged"},
    {2003, "its geometry stream cannot be read"},
    {2005, "its visibility stream does not read"},
    {2006, "its geometry stream does not read: the file is damaged"},
};

}  // namespace

// Different codes can share a reason, as -2 and -22 do, so the text cannot be turned back into a
// code.
std::string Kit_ErrorStatusReason(int status)
{
    // The first match wins, so a second entry for the same code would never be reached. The order
    // of the entries does not matter while the codes stay unique.
    for (const StatusReason& entry : kReasons) {
        if (entry.code == status) return entry.reason;
    }
    // Success lands here as well: 0 gives "the reader stopped with status 0", so a caller needs to
    // rule out success before asking for a reason.
    return "the reader stopped with status " + std::to_string(status);
}

// A new enumerator needs its own row in kNames to be shown by name; without one it still compiles
// and falls through to the numeric text.
Kit_string Kit_ErrorStatusToString(int status)
{
    for (const StatusName& entry : kNames) {
        // The Kit_string copies the literal, so the caller owns the result and may change it.
        if (entry.code == status) return Kit_string(entry.name);
    }
    Kit_string text;
    // FromInt() sets the text to the decimal digits and append() adds the rest, so -1008 gives
    // "-1008 : Unknown Error..." and 2003 gives "2003 : Unknown Error...".
    text.FromInt(status);
    text.append(Kit_string(" : Unknown Error..."));
    return text;
}
