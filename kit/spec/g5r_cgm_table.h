// What the spec layer asks of the geometry stream's object table: find an
// object by key, read its type and children, walk the table in its order,
// and mark objects hidden. The CGM decoder sits above this folder, so it
// implements this interface over its reader and installs it with
// g5r_cgm_table_set; tests install a stand-in. Keys are the stream's object
// ids; answers for an absent key follow the decoder's queries: type -1,
// child count 0, child -1, status 2002.
#pragma once

#include <cstdint>
#include <string>

struct g5r_GraphicProps;

class g5r_CgmObjectTable {
public:
    virtual ~g5r_CgmObjectTable() = default;

    // Number of records in the table, the null record of index 0 included.
    virtual std::int32_t GetObjectCount() const = 0;
    // Key of the record at an index in table (ascending key) order; -1
    // outside the table.
    virtual std::int32_t GetObjectKey(std::int32_t index) const = 0;
    // Index of the record of a key, -1 when absent.
    virtual std::int32_t FindObject(std::int32_t key) const = 0;
    virtual std::int32_t GetObjectType(std::int32_t key) const = 0;
    virtual std::int32_t GetChildCount(std::int32_t key) const = 0;
    // Key of child index, -1 when the key is absent or the index is not
    // below the child count.
    virtual std::int32_t GetChild(std::int32_t key, std::int32_t index) const = 0;
    // 0, or 2002 when the key is absent.
    virtual int SetObjectHidden(std::int32_t key, std::uint8_t state) = 0;
    virtual std::int32_t GetModelerVersion() const = 0;

    // What the naming passes write on objects (absent keys are ignored):
    // the name (empty until named), the reference kind given by the spec
    // data (1 axis system), the mark byte, and a feature's graphic
    // properties put on the object.
    virtual std::u16string GetName(std::int32_t key) const = 0;
    virtual void SetName(std::int32_t key, const std::u16string& name) = 0;
    virtual void SetReferenceKind(std::int32_t key, std::int32_t kind) = 0;
    virtual std::int32_t GetReferenceKind(std::int32_t key) const = 0;
    virtual void SetMark(std::int32_t key, std::int8_t mark) = 0;
    virtual void ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props) = 0;
    // Called once a pass has given all its graphic properties: a table that
    // defers them, to walk the object tree once for all, settles them here.
    virtual void ResolveGraphicProps() {}
};

// CGM type codes the spec layer looks at.
inline constexpr std::int32_t g5r_kCgmBody = 500;
inline constexpr std::int32_t g5r_kCgmVertex = 510;
inline constexpr std::int32_t g5r_kCgmEdge = 511;
inline constexpr std::int32_t g5r_kCgmFace = 512;
inline constexpr std::int32_t g5r_kCgmLoop = 521;
inline constexpr std::int32_t g5r_kCgmLump = 525;

// Status of a look-up of an absent key.
inline constexpr int g5r_kCgmKeyAbsent = 2002;

// The current document's object table (not owned), null when the document
// has no geometry reader.
g5r_CgmObjectTable* g5r_cgm_table();
void g5r_cgm_table_set(g5r_CgmObjectTable* table);
