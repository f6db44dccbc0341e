/*
 * Defines the numeric codes that report how an operation ended, and a small value class that
 * carries one of them. An operation returns a Kit_StatusValue, for success usually a copy of the
 * cell behind ok(), and the caller tests it with isValid() or isNotZero(). The two tests disagree
 * for codes other than 0 and -1, so the choice between them matters.
 */
#pragma once
// Status codes of the kit and the 4-byte status cell used by operations that
// return their result by value.

#include <cstdint>

// Only 0 means success, and the sign does not separate errors from warnings: kitErrorUserBreak is
// 1, and the warnings 202, 203 and 30000 are positive too.
enum Kit_ErrorStatus : std::int32_t {
    kitNoError = 0,
    kitErrorUserBreak = 1,
    // Has the same value as the cell's invalid state, so this is the one enumerator for which a
    // Kit_StatusValue answers false to isValid().
    kitErrorAllocation = -1,
    kitErrorOpenFiles = -2,
    kitErrorInputFile = -5,
    kitErrorOpenConfigFile = -13,
    kitErrorSchemaNotFound = -15,
    kitErrorOpenInputFile = -22,
    kitErrorOpenOutputFile = -23,
    kitErrorLibraryVersion = -24,
    kitErrorAPIAlreadyStarted = -25,
    kitErrorAPINotStarted = -26,
    kitErrorVersionNotSupported = -27,
    kitErrorFileNotExist = -28,
    kitErrorEmptyFile = -34,
    kitTypeNotSupported = -1000,
    kitErrorUnspecified = -1001,
    kitErrorCannotCompute = -1002,
    kitErrorNullPointer = -1003,
    kitErrorOnlyOneOuterSupported = -1004,
    kitErrorOutOfRange = -1005,
    kitErrorNotYetImplemented = -1006,
    kitErrorNotProcessed = -1007,
    kitErrorNotAvailable = -1008,
    kitErrorNotFound = -1009,
    kitErrorInvalidRange = -1010,
    kitErrTopoUnknown = 200,
    kitErrorTopologyUnread = 201,
    kitWarningNonManifoldTopology = 202,
    kitWarningTopologyIncomplete = 203,
    kitTopologyFaceHasNo3DGeom = 210,
    kitTopologyShellHasNoFaces = 213,
    kitErrorOutsideDomain = 216,
    kitCatiaV4_3dReadErrorFileInvalid = 1001,
    kitCatiaV4_3dReadErrorNoModel = 1002,
    kitCatiaV4_3dReadErrorIncompleteFile = 1003,
    kitCatiaV4_3dReadErrorInventory = 1004,
    kitCatiaV5_3dReadErrorUnknown = 2000,
    kitCatiaV5_3dReadErrorFileInvalid = 2001,
    kitCatiaV5_3dFdtReadErrorUnknown = 2100,
    kitCatiaV5_2dReadErrorUnknown = 2200,
    kitCgrReadErrorUnknown = 2300,
    kitCgrReadingError = 2301,
    kitCgrColorNotFound = 2302,
    kitCgrBlocEmpty = 2303,
    kitInventor_3dReadErrorUnknown = 3000,
    kitInventor_3dReadErrorFileInvalid = 3001,
    kitInventor_3dReadErrorFileVersion = 3002,
    kitInventor_3dIAssembly = 3003,
    kitIgesReadErrorUnknown = 3300,
    kitIgesReadingError = 3301,
    kitAcisReadingError = 3302,
    kitUg3dReadErrorUnknown = 10000,
    kitUg3dReadErrorFileCorrupt = 10922,
    kitXmt3dReadErrorUnknown = 11000,
    kitXmt3dReadErrorFileCorrupt = 11922,
    kitSe3dReadErrorUnknown = 12000,
    kitSe3dReadErrorFileCorrupt = 12922,
    kitSw3dReadErrorUnknown = 13000,
    kitSw3dReadErrorFileCorrupt = 13922,
    kitWarningUuidMismatch = 30000,
};

// A status code carried by value: 0 success, -1 failure. Only -1 is invalid,
// so a cell holding another error code still counts as valid.
class Kit_StatusValue {
public:
    Kit_StatusValue() noexcept : m_code(0) {}
    // Not explicit, so a plain integer or a Kit_ErrorStatus converts to a cell without a cast.
    Kit_StatusValue(std::int32_t code) noexcept : m_code(code) {}
    // The hand-written copy operations and destructor make the type not trivially copyable, so
    // cells must not be copied with memcpy.
    Kit_StatusValue(const Kit_StatusValue& other) noexcept : m_code(other.m_code) {}
    Kit_StatusValue& operator=(const Kit_StatusValue& other) noexcept
    {
        m_code = other.m_code;
        return *this;
    }
    ~Kit_StatusValue() { m_code = 0; }

    bool isValid() const noexcept { return m_code != -1; }
    // Catches every code but success: a cell holding -5 answers true here, and true to isValid()
    // as well.
    bool isNotZero() const noexcept { return m_code != 0; }
    void clear() noexcept { m_code = 0; }
    void invalidate() noexcept { m_code = -1; }
    bool operator==(const Kit_StatusValue& other) const noexcept { return m_code == other.m_code; }
    std::int32_t code() const noexcept { return m_code; }

    // The shared success cell; read-only, so it reads 0 whatever callers do
    // with the copies they return.
    static const Kit_StatusValue& ok() noexcept;

private:
    std::int32_t m_code;
};
