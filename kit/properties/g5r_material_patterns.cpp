/*
 * Reads the drafting patterns of a material into its pattern set. A drafting spec leads to a
 * pattern object, whose late type name picks one of four readers. A hatching can lead on to
 * another pattern and to another drafting spec, so these readers call each other in turn; a chain
 * state shared by the nested calls on one thread ends loops and bounds the depth. Each reader
 * collects its values in a PatternBuilder, which appends a record only if the object yielded
 * something.
 */
#include "kit/properties/g5r_material_patterns.h"

#include <algorithm>
#include <set>
#include <string>

#include "kit/base/kit_rgb.h"
#include "kit/base/kit_tab.h"
#include "kit/properties/g5r_material_values.h"

using namespace g5r_material_values;

namespace {

// A hatching links on to a further pattern and to a drafting spec, each of
// which may lead on again: within one read each object is read once (a
// chain that comes back, or two links to one object, end there) and a
// chain deeper than this is not followed further.
constexpr int kMaxDepth = 64;

// depth counts the guards alive at the moment, while read keeps each id accepted since the
// outermost guard, even after its reader has returned.
struct ChainState {
    int depth = 0;
    std::set<std::int32_t> read;
};
// Null between reads, which is how a guard knows that it is the outermost. Each thread follows its
// own chain.
thread_local ChainState* t_chain = nullptr;

// Entered by each reader that follows links; the outermost one owns the
// chain's state.
class ChainGuard {
public:
    explicit ChainGuard(std::int32_t id)
    {
        // The outermost guard lends its own member as the state, so that guard must outlive the
        // nested ones, as a local variable of the outer reader does. In nested guards m_own stays
        // unused.
        if (t_chain == nullptr) {
            t_chain = &m_own;
            m_owner = true;
        }
        // Counted even when the guard goes on to refuse, because the destructor lowers the depth
        // in either case.
        ++t_chain->depth;
        // The 65th nested guard is refused. The depth is tested first, so an id turned away for
        // depth is not marked as read and can still be read by a shorter way. An insert that finds
        // the id already there refuses as well.
        m_refused = t_chain->depth > kMaxDepth || !t_chain->read.insert(id).second;
    }
    ~ChainGuard()
    {
        --t_chain->depth;
        // Without this the pointer would outlive the state it points to, and the next read would
        // take itself for a nested one.
        if (m_owner) t_chain = nullptr;
    }
    // A copy would run the destructor once more and lower the depth twice for one entry.
    ChainGuard(const ChainGuard&) = delete;
    ChainGuard& operator=(const ChainGuard&) = delete;
    bool Refused() const { return m_refused; }

private:
    ChainState m_own;
    bool m_owner = false;
    bool m_refused = false;
};

g5r_MaterialPatternSet& Patterns(Kit_material& material)
{
    if (!material.patterns) material.patterns = std::make_unique<g5r_MaterialPatternSet>();
    return *material.patterns;
}

// The colour of a packed integer: red, green and blue from its three high
// bytes.
Kit_RGB PackedColour(std::int32_t packed)
{
    // Unsigned, so that a set top bit does not make the shifts work on a negative number. For
    // example 0x11223344 gives 17, 34 and 51, and the low byte 0x44 is dropped.
    const auto bits = static_cast<std::uint32_t>(packed);
    Kit_RGB colour;
    colour[0] = static_cast<std::int32_t>((bits >> 24) & 0xff);
    colour[1] = static_cast<std::int32_t>((bits >> 16) & 0xff);
    colour[2] = static_cast<std::int32_t>((bits >> 8) & 0xff);
    return colour;
}

// A pattern record made on the first thing the object yields for it.
class PatternBuilder {
public:
    g5r_MaterialPattern& Record()
    {
        if (!m_record) m_record = std::make_unique<g5r_MaterialPattern>();
        return *m_record;
    }
    // Goes through Record, so asking for the image is enough to make the pattern exist.
    Kit_ImageRecord& Image()
    {
        g5r_MaterialPattern& record = Record();
        if (!record.image) record.image = std::make_unique<Kit_ImageRecord>();
        return *record.image;
    }
    void Add(const char* param, Kit_Val value)
    {
        Record().params.push_back(Param(param, std::move(value)));
    }
    void Comment(const g5r_SpecObject* object)
    {
        Kit_string text;
        // An empty comment adds nothing and so does not bring a record into being.
        if (Text(object, "Comment", text) && text.len() > 0) Add("comment", Kit_Val(text));
    }
    void IntegerParam(const g5r_SpecObject* object, const char* attribute, const char* param)
    {
        std::int32_t value = 0;
        // What counts is that the attribute could be read, not its value, so a 0 that was read is
        // stored too.
        if (Integer(object, attribute, value)) Add(param, Kit_Val(static_cast<int>(value)));
    }
    void RealParam(const g5r_SpecObject* object, const char* attribute, const char* param)
    {
        double value = 0.0;
        if (Real(object, attribute, value)) Add(param, Kit_Val(value));
    }
    void Colour(const g5r_SpecObject* object)
    {
        std::int32_t packed = 0;
        if (Integer(object, "Color", packed)) Add("color", Kit_Val(PackedColour(packed)));
    }
    // Appends the record, when one was made, to the material's set.
    void Finish(const Kit_string& name, Kit_material& material)
    {
        // An object that yielded nothing leaves the material untouched, without even an empty
        // pattern set. The record is moved away below, so Finish belongs after the last value.
        if (!m_record) return;
        m_record->name = name;
        Patterns(material).patterns.push_back(std::move(m_record));
    }

private:
    std::unique_ptr<g5r_MaterialPattern> m_record;
};

// The motif's file as a path with slashes that names a PNG file.
Kit_string PngFileName(const Kit_string& text)
{
    std::string slashed = text.Utf8();
    // Done before the split, so that the path is taken apart in one form only.
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    Kit_string drive, directory, name;
    // The extension is not asked for, so wood.bmp ends up as wood.png. The parts are joined
    // without separators, which relies on the drive and directory keeping theirs.
    Kit_string(slashed.c_str()).SplitPath(&drive, &directory, &name, nullptr);
    return Kit_string((drive.Utf8() + directory.Utf8() + name.Utf8() + ".png").c_str());
}

// The picture starts at the byte before the first "PNG" (the signature's
// first byte); without one, at the first byte; a "PNG" at the very start
// leaves no picture.
Kit_tab<char> MotifBytes(const std::vector<const g5r_SpecValue*>& values)
{
    std::size_t start = 0;
    // Written as i + 2 < size because size() - 2 would wrap round to a huge number for a list of
    // fewer than two values.
    for (std::size_t i = 0; i + 2 < values.size(); ++i) {
        // Each value carries one byte in its low eight bits; the three compared are the ASCII
        // codes of P, N and G.
        if ((values[i]->integer & 0xff) == 0x50 && (values[i + 1]->integer & 0xff) == 0x4e &&
            (values[i + 2]->integer & 0xff) == 0x47) {
            if (i == 0) return {};
            // With "PNG" found at index 2 the picture starts at index 1, and the byte at index 0
            // is dropped.
            start = i - 1;
            break;
        }
    }
    Kit_tab<char> bytes;
    for (std::size_t i = start; i < values.size(); ++i)
        bytes.push_back(static_cast<char>(values[i]->integer & 0xff));
    return bytes;
}

}  // namespace

int g5r_read_drafting_material(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    // Taken before anything is stored, so a spec met again in the same chain does not add its
    // comment twice.
    const ChainGuard guard(id);
    if (guard.Refused()) return 0;
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    Kit_string comment;
    if (Text(object, "Comment", comment) && comment.len() > 0)
        Patterns(material).params.push_back(Param("comment", Kit_Val(comment)));
    const g5r_SpecAttribute* pattern = AttributeOf(object, "Pattern", g5r_kValueObjectLink);
    if (pattern == nullptr) return 0;
    g5r_MaterialPatternSet& set = Patterns(material);
    // A name already there is kept, so a further drafting spec along the chain does not rename the
    // set.
    if (set.name.len() == 0) set.name = name;
    if (const g5r_SpecObject* target = Target(pattern->values.front()))
        g5r_read_material_pattern(target->objectId, material);
    return 0;
}

// Takes no guard itself: a loop has to pass through a hatching or a drafting spec, and both of
// those hold one. An unknown type adds nothing.
int g5r_read_material_pattern(std::int32_t id, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    const Kit_string type = LateTypeName(object);
    using Reader = int (*)(std::int32_t, const Kit_string&, Kit_material&);
    static const struct {
        const char* prefix;
        Reader reader;
    } kPrefixes[] = {
        {"DottingPattern", g5r_read_dotting_pattern},
        {"ColoringPattern", g5r_read_coloring_pattern},
        {"MotifPattern", g5r_read_motif_pattern},
        {"HatchingPattern", g5r_read_hatching_pattern},
    };
    for (const auto& entry : kPrefixes) {
        const Kit_string prefix(entry.prefix);
        // Only the start of the type name has to match, without regard to case, so a name with a
        // suffix still finds its reader. No prefix begins another, so the order of the table does
        // not matter. The full type name is passed on as the pattern's name.
        if (type.len() >= prefix.len() && type.CompareNoCase(prefix, prefix.len()) == 0)
            return entry.reader(id, type, material);
    }
    return 0;
}

// Follows no links, so it needs no guard; the same holds for the coloring and motif readers.
int g5r_read_dotting_pattern(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    PatternBuilder pattern;
    pattern.IntegerParam(object, "ZigZag", "zigzag");
    pattern.RealParam(object, "Pitch", "pitch");
    pattern.IntegerParam(object, "Brightness", "brightness");
    pattern.Finish(name, material);
    return 0;
}

int g5r_read_coloring_pattern(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    PatternBuilder pattern;
    pattern.Comment(object);
    pattern.Colour(object);
    pattern.Finish(name, material);
    return 0;
}

int g5r_read_hatching_pattern(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const ChainGuard guard(id);
    if (guard.Refused()) return 0;
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    PatternBuilder pattern;
    pattern.Comment(object);
    // Both spellings are data: the first is the key looked up in the object, the second the name
    // under which the value is stored.
    pattern.IntegerParam(object, "Thikness", "thikness");
    pattern.RealParam(object, "Angle", "angle");
    pattern.Colour(object);
    pattern.RealParam(object, "Pitch", "pitch");
    pattern.RealParam(object, "Offset", "Offset");
    pattern.IntegerParam(object, "Texture", "line type");
    // Finished before the links are followed, so this hatching stands in the set ahead of the
    // patterns it leads to.
    pattern.Finish(name, material);
    if (const auto* next = AttributeOf(object, "Hatching", g5r_kValueObjectLink))
        if (const g5r_SpecObject* target = Target(next->values.front()))
            g5r_read_material_pattern(target->objectId, material);
    if (const auto* spec = AttributeOf(object, "Pattern", g5r_kValueObjectLink))
        if (const g5r_SpecObject* target = Target(spec->values.front()))
            g5r_read_drafting_material(target->objectId, Kit_string(""), material);
    return 0;
}

int g5r_read_motif_pattern(std::int32_t id, const Kit_string& name, Kit_material& material)
{
    const g5r_SpecObject* object = Object(id);
    if (object == nullptr) return 0;
    PatternBuilder pattern;
    pattern.Comment(object);
    std::int32_t value = 0;
    // The attribute being there is enough to create the image record; its kind is changed only for
    // a value above 0.
    if (Integer(object, "MotifImageType", value)) {
        Kit_ImageRecord& image = pattern.Image();
        if (value > 0) image.kind = 3;
    }
    pattern.RealParam(object, "MotifOffsetH", "offseth");
    pattern.RealParam(object, "MotifOffsetV", "offsetv");
    Kit_string file;
    if (Text(object, "MotifFileName", file)) {
        // Makes sure that a motif known only by its file name has an image record too.
        pattern.Image();
        // An empty name is stored as it is, since PngFileName would append ".png" to it.
        pattern.Record().file_name = file.len() > 0 ? PngFileName(file) : file;
    }
    if (Integer(object, "MotifImageSizeX", value)) pattern.Image().width = value;
    if (Integer(object, "MotifImageSizeY", value)) pattern.Image().height = value;
    const auto bytes = ListOf(object, "MotifImage", g5r_kValueCharacter);
    // Sizes read above stay in the record even when MotifBytes finds no picture and returns an
    // empty list.
    if (!bytes.empty()) pattern.Image().bytes = MotifBytes(bytes);
    pattern.RealParam(object, "MotifAngle", "angle");
    pattern.RealParam(object, "MotifScale", "scale");
    pattern.Finish(name, material);
    return 0;
}
