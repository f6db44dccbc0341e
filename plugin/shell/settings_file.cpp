#include "plugin/shell/settings_file.h"

#include <confuse.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/ui/ui_service.h"
#include "platform/win/win_files.h"
#include "plugin/shell/c_locale_scope.h"
#include "plugin/shell/message_format.h"
#include "plugin/shell/settings.h"

namespace {

enum class Kind { Bool, Int, Float, String, Colour, SolidMode, DegradedMode };

template <typename Block>
using Field = std::variant<std::int32_t Block::*, double Block::*, std::string Block::*,
                           std::uint8_t Block::*>;

// The values a number may take: its type's, narrowed to what its meaning
// allows (the limits the settings pages show).
struct Range {
    double min;
    double max;
    // The minimum itself is no value (a tolerance of 0 asks for infinitely
    // many points).
    bool above_min = false;

    bool Holds(double value) const
    {
        return (above_min ? value > min : value >= min) && value <= max;
    }
};
constexpr Range kInt32Range{std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()};
constexpr Range kLevelRange{0, std::numeric_limits<std::int32_t>::max()};
constexpr Range kFirstLevelRange{1, std::numeric_limits<std::int32_t>::max()};
constexpr Range kNoteLevelRange{1, 32000};
constexpr Range kCodePageRange{1, 2};
// Sizes, and tolerances: a trim or stitch made to a tolerance of 0 never
// ends within its point limits and loses the face.
constexpr Range kLengthRange{0, 1e30};
constexpr Range kToleranceRange{0, 1e30, true};
constexpr Range kColourRange{0, 255};

constexpr Range KindRange(Kind kind)
{
    switch (kind) {
        case Kind::Float:
            return kLengthRange;
        case Kind::Colour:
            return kColourRange;
        default:
            return kInt32Range;
    }
}

template <typename Block>
struct Key {
    const char* name;
    Kind kind;
    Field<Block> field;
    Range range;
};

#define RIVU_KEY(block, kind, name) \
    Key<block> { #name, Kind::kind, &block::name, KindRange(Kind::kind) }
#define RIVU_KEY_IN(block, kind, name, range) \
    Key<block> { #name, Kind::kind, &block::name, range }

const Key<MainSettings> kMainKeys[] = {
    RIVU_KEY(MainSettings, Int, config_file_version),
    RIVU_KEY(MainSettings, Bool, read_use_last_path),
    RIVU_KEY(MainSettings, String, read_file_path),
    RIVU_KEY(MainSettings, Bool, write_use_last_path),
    RIVU_KEY(MainSettings, String, write_file_path),
    RIVU_KEY(MainSettings, Bool, write_add_comment),
    RIVU_KEY(MainSettings, String, write_comment_file_path),
    RIVU_KEY(MainSettings, Bool, display_load_status),
    RIVU_KEY(MainSettings, Bool, load_parts),
    RIVU_KEY(MainSettings, Bool, use_file_level),
    RIVU_KEY(MainSettings, Bool, append_new_log),
    RIVU_KEY(MainSettings, Bool, create_log_file_for_each_imported_file),
    RIVU_KEY(MainSettings, Bool, auto_fit),
    RIVU_KEY(MainSettings, Bool, beep_after_operation),
    RIVU_KEY(MainSettings, Bool, auto_scale_to_inches),
    RIVU_KEY(MainSettings, Bool, catia_tree_show_properties),
    RIVU_KEY(MainSettings, Bool, catia_tree_show_blanked_geom),
    RIVU_KEY(MainSettings, Bool, hide_quilvane_logo),
    RIVU_KEY(MainSettings, Int, dbgm_magic_number),
    RIVU_KEY(MainSettings, Int, dbgm_unlock_value),
};

const Key<ReadV4Settings> kReadV4Keys[] = {
    RIVU_KEY(ReadV4Settings, Bool, load_solids),
    RIVU_KEY(ReadV4Settings, Bool, load_faces),
    RIVU_KEY(ReadV4Settings, Bool, load_curves),
    RIVU_KEY(ReadV4Settings, Bool, load_points),
    RIVU_KEY(ReadV4Settings, Bool, load_polyhedrals),
    RIVU_KEY(ReadV4Settings, Bool, load_labels),
    RIVU_KEY(ReadV4Settings, Bool, load_axis),
    RIVU_KEY(ReadV4Settings, Bool, load_planes),
    RIVU_KEY(ReadV4Settings, Bool, solid_load_edges),
    RIVU_KEY(ReadV4Settings, SolidMode, solid_mode),
    RIVU_KEY(ReadV4Settings, Bool, solid_auto_repair),
    RIVU_KEY(ReadV4Settings, Bool, disp_levels_with_ents),
    RIVU_KEY(ReadV4Settings, Bool, show_comments),
    RIVU_KEY(ReadV4Settings, Bool, conv_polyhedral_to_lines),
    RIVU_KEY(ReadV4Settings, Bool, load_hidden_ents),
    RIVU_KEY(ReadV4Settings, Bool, load_in_main_level),
    RIVU_KEY(ReadV4Settings, Bool, load_axis_plane_in_user_level),
    RIVU_KEY_IN(ReadV4Settings, Int, axis_level, kLevelRange),
    RIVU_KEY_IN(ReadV4Settings, Int, planes_level, kLevelRange),
    RIVU_KEY(ReadV4Settings, Float, axis_size),
    RIVU_KEY(ReadV4Settings, Float, plane_size),
    RIVU_KEY_IN(ReadV4Settings, Float, trim_chordal_tol, kToleranceRange),
    RIVU_KEY(ReadV4Settings, Bool, use_user_colors),
    RIVU_KEY(ReadV4Settings, Colour, color_solid),
    RIVU_KEY(ReadV4Settings, Colour, color_face),
    RIVU_KEY(ReadV4Settings, Colour, color_curve),
    RIVU_KEY(ReadV4Settings, Colour, color_point),
    RIVU_KEY(ReadV4Settings, Colour, color_polyhedral),
    RIVU_KEY(ReadV4Settings, Colour, color_label),
    RIVU_KEY(ReadV4Settings, Colour, color_axis),
    RIVU_KEY(ReadV4Settings, Colour, color_plane),
};

const Key<ReadV5Settings> kReadV5Keys[] = {
    RIVU_KEY(ReadV5Settings, Bool, show_opmng_page),
    RIVU_KEY(ReadV5Settings, Bool, load_part_tree_in_assembly),
    RIVU_KEY(ReadV5Settings, Bool, load_solids),
    RIVU_KEY(ReadV5Settings, Bool, load_curves),
    RIVU_KEY(ReadV5Settings, Bool, load_points),
    RIVU_KEY(ReadV5Settings, Bool, load_features),
    RIVU_KEY(ReadV5Settings, Bool, load_axis),
    RIVU_KEY(ReadV5Settings, Bool, load_planes),
    RIVU_KEY(ReadV5Settings, Bool, load_mbd),
    RIVU_KEY(ReadV5Settings, Bool, solid_load_edges),
    RIVU_KEY(ReadV5Settings, Bool, solid_load_faces),
    RIVU_KEY(ReadV5Settings, SolidMode, solid_mode),
    RIVU_KEY(ReadV5Settings, Bool, solid_degraded_mode_ask_user),
    RIVU_KEY(ReadV5Settings, DegradedMode, solid_degraded_mode),
    RIVU_KEY(ReadV5Settings, Bool, solid_auto_repair),
    RIVU_KEY(ReadV5Settings, Bool, load_in_main_level),
    RIVU_KEY(ReadV5Settings, Bool, load_hidden_ents),
    RIVU_KEY(ReadV5Settings, Bool, load_parts_in_separate_levels),
    RIVU_KEY(ReadV5Settings, Bool, load_duplicate_in_same_levels),
    RIVU_KEY(ReadV5Settings, Bool, merge_parts_in_user_defined_level),
    RIVU_KEY(ReadV5Settings, Bool, load_color_table2),
    RIVU_KEY(ReadV5Settings, Bool, show_color_table),
    RIVU_KEY_IN(ReadV5Settings, Int, color_table_level, kNoteLevelRange),
    RIVU_KEY_IN(ReadV5Settings, Int, first_part_level, kFirstLevelRange),
    RIVU_KEY_IN(ReadV5Settings, Int, features_level, kLevelRange),
    RIVU_KEY_IN(ReadV5Settings, Int, axis_level, kLevelRange),
    RIVU_KEY_IN(ReadV5Settings, Int, planes_level, kLevelRange),
    RIVU_KEY_IN(ReadV5Settings, Int, mbd_level, kLevelRange),
    RIVU_KEY(ReadV5Settings, Float, axis_size),
    RIVU_KEY(ReadV5Settings, Float, plane_size),
    RIVU_KEY_IN(ReadV5Settings, Float, trim_chordal_tol, kToleranceRange),
    RIVU_KEY_IN(ReadV5Settings, Float, stitch_tol, kToleranceRange),
    RIVU_KEY(ReadV5Settings, Bool, use_rivuduzod_xform),
    RIVU_KEY(ReadV5Settings, Bool, use_user_colors),
    RIVU_KEY(ReadV5Settings, Colour, color_solid),
    RIVU_KEY(ReadV5Settings, Colour, color_curve),
    RIVU_KEY(ReadV5Settings, Colour, color_point),
    RIVU_KEY(ReadV5Settings, Colour, color_feature),
    RIVU_KEY(ReadV5Settings, Colour, color_axis),
    RIVU_KEY(ReadV5Settings, Colour, color_plane),
    RIVU_KEY(ReadV5Settings, Colour, color_mbd),
    RIVU_KEY(ReadV5Settings, String, font_folder),
};

const Key<WriteV4Settings> kWriteV4Keys[] = {
    RIVU_KEY(WriteV4Settings, Bool, reparam_surf_to_match_trim),
    RIVU_KEY_IN(WriteV4Settings, Int, codepage, kCodePageRange),
    RIVU_KEY_IN(WriteV4Settings, Float, nurbs_conv_tol, kToleranceRange),
};

#undef RIVU_KEY
#undef RIVU_KEY_IN

const char* const kSolidModeNames[] = {"SM_SOLID", "SM_FACES", "SM_EDGES"};
const char* const kDegradedModeNames[] = {"SDM_STITCH_SOLID_FACES", "SDM_IMPORT_SOLID_FACES",
                                          "SDM_SKIP_SOLID"};

// Unknown texts read as SM_FACES and SDM_STITCH_SOLID_FACES.
std::int32_t EnumFromText(Kind kind, const std::string& text)
{
    const char* const* names = kind == Kind::SolidMode ? kSolidModeNames : kDegradedModeNames;
    for (std::int32_t i = 0; i < 3; ++i) {
        if (text == names[i]) return i;
    }
    return kind == Kind::SolidMode ? std::int32_t{SM_FACES} : std::int32_t{SDM_STITCH_SOLID_FACES};
}

const char* EnumText(Kind kind, std::int32_t value)
{
    if (value < 0 || value > 2) return nullptr;
    return (kind == Kind::SolidMode ? kSolidModeNames : kDegradedModeNames)[value];
}

// At most kSettingsPathMax bytes, not cutting a UTF-8 sequence in two.
std::string BoundedPath(const char* text)
{
    std::string path = text != nullptr ? text : "";
    if (path.size() <= kSettingsPathMax) return path;
    std::size_t size = kSettingsPathMax;
    while (size > 0 && (static_cast<unsigned char>(path[size]) & 0xC0) == 0x80) --size;
    path.resize(size);
    return path;
}

// Floats are written in their shortest exact form: "%f" would turn a
// tolerance of 1e-7 into 0. libConfuse reads no "+" in an exponent: a
// large value is written "1e30", not "1e+30", or the file would not read.
// Returns the end of the text.
char* PrintShortest(double value, char* begin, char* end)
{
    char* const last = std::to_chars(begin, end, value).ptr;
    char* const plus = std::find(begin, last, '+');
    if (plus == last) return last;
    return std::copy(plus + 1, last, plus);
}

void PrintFloat(cfg_opt_t* opt, unsigned int index, FILE* fp)
{
    char text[64];
    *PrintShortest(cfg_opt_getnfloat(opt, index), text, text + sizeof(text) - 1) = '\0';
    std::fputs(text, fp);
}

// One libConfuse option table with its sections; kept alive beside the
// configuration made from it.
class OptionTable {
public:
    OptionTable()
    {
        Build(kMainKeys, MainSettings(), main_);
        Build(kReadV4Keys, ReadV4Settings(), readv4_);
        Build(kReadV5Keys, ReadV5Settings(), readv5_);
        Build(kWriteV4Keys, WriteV4Settings(), writev4_);
        root_.push_back(Section("main", main_));
        root_.push_back(Section("readv4", readv4_));
        root_.push_back(Section("readv5", readv5_));
        root_.push_back(Section("writev4", writev4_));
        root_.push_back(cfg_opt_t{});
    }

    cfg_opt_t* Root() { return root_.data(); }

private:
    template <typename Block, std::size_t N>
    void Build(const Key<Block> (&keys)[N], const Block& defaults, std::vector<cfg_opt_t>& opts)
    {
        for (const Key<Block>& key : keys) {
            cfg_opt_t opt{};
            opt.name = key.name;
            opt.flags = CFGF_NONE;
            switch (key.kind) {
                case Kind::Bool:
                    opt.type = CFGT_BOOL;
                    opt.def.boolean =
                        defaults.*std::get<std::int32_t Block::*>(key.field) ? cfg_true : cfg_false;
                    break;
                case Kind::Int:
                    opt.type = CFGT_INT;
                    opt.def.number = defaults.*std::get<std::int32_t Block::*>(key.field);
                    break;
                case Kind::Colour:
                    opt.type = CFGT_INT;
                    opt.def.number = defaults.*std::get<std::uint8_t Block::*>(key.field);
                    break;
                case Kind::Float:
                    opt.type = CFGT_FLOAT;
                    opt.def.fpnumber = defaults.*std::get<double Block::*>(key.field);
                    opt.pf = PrintFloat;
                    break;
                case Kind::String:
                    opt.type = CFGT_STR;
                    if (const auto* text = std::get_if<std::string Block::*>(&key.field))
                        opt.def.string = defaults_.emplace_back(defaults.**text).c_str();
                    break;
                case Kind::SolidMode:
                case Kind::DegradedMode:
                    opt.type = CFGT_STR;
                    opt.def.string =
                        EnumText(key.kind, defaults.*std::get<std::int32_t Block::*>(key.field));
                    break;
            }
            opts.push_back(opt);
        }
        opts.push_back(cfg_opt_t{});
    }

    static cfg_opt_t Section(const char* name, std::vector<cfg_opt_t>& opts)
    {
        cfg_opt_t opt{};
        opt.name = name;
        opt.type = CFGT_SEC;
        opt.flags = CFGF_NONE;
        opt.subopts = opts.data();
        return opt;
    }

    std::vector<cfg_opt_t> main_, readv4_, readv5_, writev4_, root_;
    // The default texts the options point at.
    std::deque<std::string> defaults_;
};

struct CfgDeleter {
    void operator()(cfg_t* cfg) const { cfg_free(cfg); }
};
using CfgPtr = std::unique_ptr<cfg_t, CfgDeleter>;

// What a parse reports; libConfuse's error callback takes no user data.
struct ParseReport {
    std::string errors;
    // Options whose value did not convert: libConfuse leaves them holding a
    // zeroed value instead of their default.
    std::vector<cfg_opt_t*> failed_values;
};
thread_local ParseReport* t_parse_report = nullptr;

// libConfuse names the option of a value that does not convert as
// "... value for option 'name' ...", and passes the section being parsed,
// so a key of the same name in another section is never taken for it.
cfg_opt_t* OptionOfValueError(cfg_t* section, const std::string& text)
{
    if (section == nullptr || section->opts == nullptr) return nullptr;
    for (cfg_opt_t* opt = section->opts; opt->name != nullptr; ++opt) {
        if (text.find(std::string("value for option '") + opt->name + "'") != std::string::npos) {
            return opt;
        }
    }
    return nullptr;
}

void CollectError(cfg_t* cfg, const char* format, va_list args)
{
    if (t_parse_report == nullptr) return;
    char text[512];
    std::vsnprintf(text, sizeof(text), format, args);
    std::string& errors = t_parse_report->errors;
    if (!errors.empty()) errors += "; ";
    errors += text;
    if (cfg_opt_t* opt = OptionOfValueError(cfg, text))
        t_parse_report->failed_values.push_back(opt);
}

void RestoreDefault(cfg_opt_t* opt)
{
    switch (opt->type) {
        case CFGT_BOOL:
            cfg_opt_setnbool(opt, opt->def.boolean, 0);
            break;
        case CFGT_INT:
            cfg_opt_setnint(opt, opt->def.number, 0);
            break;
        case CFGT_FLOAT:
            cfg_opt_setnfloat(opt, opt->def.fpnumber, 0);
            break;
        default:
            break;
    }
}

// Whether the number an option holds lies in its key's range; flags, texts
// and modes always do. NaN never does.
bool InRange(cfg_opt_t* opt, Kind kind, Range range)
{
    double value = 0;
    switch (kind) {
        case Kind::Int:
        case Kind::Colour:
            value = static_cast<double>(cfg_opt_getnint(opt, 0));
            break;
        case Kind::Float:
            value = cfg_opt_getnfloat(opt, 0);
            break;
        default:
            return true;
    }
    return range.Holds(value);
}

// The options of a section lie in the order of its key table, as
// OptionTable builds them: reaching one by its index spares libConfuse's
// search by name, which costs more than the value itself.
template <typename Block>
cfg_opt_t* KeyOption(cfg_t* section, std::size_t index, const Key<Block>& key)
{
    cfg_opt_t* opt = cfg_getnopt(section, static_cast<unsigned int>(index));
    if (opt != nullptr && opt->name != nullptr && std::strcmp(opt->name, key.name) == 0) return opt;
    return cfg_getopt(section, key.name);
}

// A number of the file outside its range is not a value: it takes its
// default, as a value that does not convert does. Colours keep their low
// byte instead, as they always have.
template <typename Block, std::size_t N>
void RestoreOutOfRange(cfg_t* cfg, const char* name, const Key<Block> (&keys)[N])
{
    cfg_t* section = cfg_getsec(cfg, name);
    if (section == nullptr) return;
    for (std::size_t i = 0; i < N; ++i) {
        const Key<Block>& key = keys[i];
        if (key.kind == Kind::Colour) continue;
        cfg_opt_t* opt = KeyOption(section, i, key);
        if (opt != nullptr && !InRange(opt, key.kind, key.range)) RestoreDefault(opt);
    }
}

template <typename Block, std::size_t N>
void ReadSection(cfg_t* cfg, const char* name, const Key<Block> (&keys)[N], Block& block)
{
    cfg_t* section = cfg_getsec(cfg, name);
    if (section == nullptr) return;
    for (std::size_t i = 0; i < N; ++i) {
        const Key<Block>& key = keys[i];
        cfg_opt_t* opt = KeyOption(section, i, key);
        switch (key.kind) {
            case Kind::Bool:
                block.*std::get<std::int32_t Block::*>(key.field) =
                    cfg_opt_getnbool(opt, 0) ? 1 : 0;
                break;
            case Kind::Int:
                block.*std::get<std::int32_t Block::*>(key.field) =
                    static_cast<std::int32_t>(cfg_opt_getnint(opt, 0));
                break;
            case Kind::Colour:
                block.*std::get<std::uint8_t Block::*>(key.field) =
                    static_cast<std::uint8_t>(cfg_opt_getnint(opt, 0) & 0xFF);
                break;
            case Kind::Float:
                block.*std::get<double Block::*>(key.field) = cfg_opt_getnfloat(opt, 0);
                break;
            case Kind::String:
                block.*std::get<std::string Block::*>(key.field) =
                    BoundedPath(cfg_opt_getnstr(opt, 0));
                break;
            case Kind::SolidMode:
            case Kind::DegradedMode: {
                const char* text = cfg_opt_getnstr(opt, 0);
                block.*std::get<std::int32_t Block::*>(key.field) =
                    EnumFromText(key.kind, text != nullptr ? text : "");
                break;
            }
        }
    }
}

template <typename Block, std::size_t N>
void WriteSection(cfg_t* cfg, const char* name, const Key<Block> (&keys)[N], const Block& block)
{
    cfg_t* section = cfg_getsec(cfg, name);
    if (section == nullptr) return;
    for (std::size_t i = 0; i < N; ++i) {
        const Key<Block>& key = keys[i];
        cfg_opt_t* opt = KeyOption(section, i, key);
        switch (key.kind) {
            case Kind::Bool:
                cfg_opt_setnbool(
                    opt, block.*std::get<std::int32_t Block::*>(key.field) ? cfg_true : cfg_false,
                    0);
                break;
            case Kind::Int:
                cfg_opt_setnint(opt, block.*std::get<std::int32_t Block::*>(key.field), 0);
                break;
            case Kind::Colour:
                cfg_opt_setnint(opt, block.*std::get<std::uint8_t Block::*>(key.field), 0);
                break;
            case Kind::Float:
                cfg_opt_setnfloat(opt, block.*std::get<double Block::*>(key.field), 0);
                break;
            case Kind::String:
                cfg_opt_setnstr(
                    opt,
                    BoundedPath((block.*std::get<std::string Block::*>(key.field)).c_str()).c_str(),
                    0);
                break;
            case Kind::SolidMode:
            case Kind::DegradedMode:
                if (const char* text =
                        EnumText(key.kind, block.*std::get<std::int32_t Block::*>(key.field))) {
                    cfg_opt_setnstr(opt, text, 0);
                }
                break;
        }
    }
}

// The form a save writes, made and read without libConfuse: every start
// reads the file, and a file in this form (the usual case: the program
// wrote it) spares building, parsing and printing an option tree. Texts in
// any other form go through libConfuse; CanonicalText must print exactly
// what cfg_print prints of the same blocks.
bool IsEnumName(Kind kind, const std::string& text);

using Blocks = SettingsBlocks;

Blocks BlocksOf(const SettingsState& state)
{
    return Blocks{state.main, state.readv4, state.readv5, state.writev4};
}

// Each value of merged that equals its known one (this run did not change
// it) takes the one of the file.
template <typename Block, std::size_t N>
void MergeSection(const Key<Block> (&keys)[N], const Block& known, const Block& file, Block& merged)
{
    for (const Key<Block>& key : keys) {
        std::visit(
            [&](auto field) {
                if (merged.*field == known.*field) merged.*field = file.*field;
            },
            key.field);
    }
}

void MergeBlocks(const Blocks& known, const Blocks& file, Blocks& merged)
{
    MergeSection(kMainKeys, known.main, file.main, merged.main);
    MergeSection(kReadV4Keys, known.readv4, file.readv4, merged.readv4);
    MergeSection(kReadV5Keys, known.readv5, file.readv5, merged.readv5);
    MergeSection(kWriteV4Keys, known.writev4, file.writev4, merged.writev4);
}

template <typename Block, std::size_t N>
void PrintCanonicalSection(std::string& out, const char* name, const Key<Block> (&keys)[N],
                           const Block& block)
{
    char number[64];
    out += name;
    out += " {\n";
    for (const Key<Block>& key : keys) {
        out += "  ";
        out += key.name;
        out += '=';
        std::to_chars_result printed{number, {}};
        switch (key.kind) {
            case Kind::Bool:
                out += block.*std::get<std::int32_t Block::*>(key.field) ? "true" : "false";
                break;
            case Kind::Int:
                printed = std::to_chars(number, number + sizeof number,
                                        block.*std::get<std::int32_t Block::*>(key.field));
                break;
            case Kind::Colour:
                printed = std::to_chars(number, number + sizeof number,
                                        int{block.*std::get<std::uint8_t Block::*>(key.field)});
                break;
            case Kind::Float:
                printed.ptr = PrintShortest(block.*std::get<double Block::*>(key.field), number,
                                            number + sizeof number);
                break;
            case Kind::String:
                out += '"';
                for (const char c :
                     BoundedPath((block.*std::get<std::string Block::*>(key.field)).c_str())) {
                    if (c == '"' || c == '\\') out += '\\';
                    out += c;
                }
                out += '"';
                break;
            case Kind::SolidMode:
            case Kind::DegradedMode: {
                const char* text = EnumText(key.kind, block.*std::get<std::int32_t Block::*>(key.field));
                // A value without a name leaves the default's, as in a save.
                if (text == nullptr)
                    text = EnumText(key.kind, Block().*std::get<std::int32_t Block::*>(key.field));
                out += '"';
                out += text != nullptr ? text : "";
                out += '"';
                break;
            }
        }
        out.append(number, printed.ptr);
        out += '\n';
    }
    out += "}\n";
}

std::string CanonicalText(const Blocks& blocks)
{
    std::string out;
    out.reserve(4096);
    PrintCanonicalSection(out, "main", kMainKeys, blocks.main);
    PrintCanonicalSection(out, "readv4", kReadV4Keys, blocks.readv4);
    PrintCanonicalSection(out, "readv5", kReadV5Keys, blocks.readv5);
    PrintCanonicalSection(out, "writev4", kWriteV4Keys, blocks.writev4);
    return out;
}

bool Take(std::string_view& rest, std::string_view expected)
{
    if (rest.substr(0, expected.size()) != expected) return false;
    rest.remove_prefix(expected.size());
    return true;
}

// A quoted text as CanonicalText writes it; false for anything libConfuse
// might read otherwise (other escapes, control characters, substitutions).
bool TakeQuoted(std::string_view& rest, std::string& text)
{
    if (!Take(rest, "\"")) return false;
    text.clear();
    while (!rest.empty()) {
        const char c = rest.front();
        rest.remove_prefix(1);
        if (c == '"') return true;
        if (c == '\\') {
            if (rest.empty() || (rest.front() != '"' && rest.front() != '\\')) return false;
            text += rest.front();
            rest.remove_prefix(1);
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '$') {
            return false;
        } else {
            text += c;
        }
    }
    return false;
}

template <typename T>
bool TakeNumber(std::string_view& rest, T& value)
{
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos || end == 0) return false;
    const auto result = std::from_chars(rest.data(), rest.data() + end, value);
    if (result.ec != std::errc() || result.ptr != rest.data() + end) return false;
    rest.remove_prefix(end);
    return true;
}

template <typename Block, std::size_t N>
bool ReadCanonicalSection(std::string_view& rest, const char* name, const Key<Block> (&keys)[N],
                          Block& block)
{
    if (!Take(rest, name) || !Take(rest, " {\n")) return false;
    std::string text;
    for (const Key<Block>& key : keys) {
        if (!Take(rest, "  ") || !Take(rest, key.name) || !Take(rest, "=")) return false;
        switch (key.kind) {
            case Kind::Bool:
                if (Take(rest, "true")) {
                    block.*std::get<std::int32_t Block::*>(key.field) = 1;
                } else if (Take(rest, "false")) {
                    block.*std::get<std::int32_t Block::*>(key.field) = 0;
                } else {
                    return false;
                }
                break;
            case Kind::Int: {
                std::int32_t value = 0;
                if (!TakeNumber(rest, value) || !key.range.Holds(value)) return false;
                block.*std::get<std::int32_t Block::*>(key.field) = value;
                break;
            }
            case Kind::Colour: {
                std::int32_t value = 0;
                if (!TakeNumber(rest, value) || value < 0 || value > 255) return false;
                block.*std::get<std::uint8_t Block::*>(key.field) = static_cast<std::uint8_t>(value);
                break;
            }
            case Kind::Float: {
                double value = 0;
                if (!TakeNumber(rest, value) || !key.range.Holds(value)) return false;
                block.*std::get<double Block::*>(key.field) = value;
                break;
            }
            case Kind::String:
                if (!TakeQuoted(rest, text) || text.size() > kSettingsPathMax) return false;
                block.*std::get<std::string Block::*>(key.field) = text;
                break;
            case Kind::SolidMode:
            case Kind::DegradedMode:
                if (!TakeQuoted(rest, text) || !IsEnumName(key.kind, text)) return false;
                block.*std::get<std::int32_t Block::*>(key.field) = EnumFromText(key.kind, text);
                break;
        }
        if (!Take(rest, "\n")) return false;
    }
    return Take(rest, "}\n");
}

// The blocks of a text in exactly the form a save writes; nothing when the
// text is in any other form.
std::optional<Blocks> ReadCanonicalText(std::string_view text)
{
    Blocks blocks;
    std::string_view rest = text;
    if (!ReadCanonicalSection(rest, "main", kMainKeys, blocks.main) ||
        !ReadCanonicalSection(rest, "readv4", kReadV4Keys, blocks.readv4) ||
        !ReadCanonicalSection(rest, "readv5", kReadV5Keys, blocks.readv5) ||
        !ReadCanonicalSection(rest, "writev4", kWriteV4Keys, blocks.writev4) || !rest.empty())
        return std::nullopt;
    // Read back only what prints as the text: one form for every value.
    if (CanonicalText(blocks) != text) return std::nullopt;
    return blocks;
}

enum class FileRead { Missing, Whole, Large, Failed, Unreadable };

// A save writes some kilobytes (about a hundred keys, paths of at most
// kSettingsPathMax bytes); a file larger than this is not held in memory.
constexpr std::size_t kWholeFileMax = std::size_t{1} << 20;

// The whole file into text. Missing: it is not there; Unreadable: it is
// there but does not open (not ours to read), with the system's reason in
// open_error; Large: it holds more than kWholeFileMax bytes, text is left
// empty; Failed: it opens but does not read, as a folder does.
FileRead ReadWholeFile(const std::string& path, std::string& text, int* open_error = nullptr)
{
    text.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        if (open_error != nullptr) *open_error = errno;
        return FileRead::Unreadable;
    }
    char chunk[16384];
    FileRead read_as = FileRead::Whole;
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            text.append(chunk, static_cast<std::size_t>(got));
            if (text.size() > kWholeFileMax) {
                read_as = FileRead::Large;
                break;
            }
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            read_as = FileRead::Failed;
            break;
        }
    }
    close(fd);
    if (read_as != FileRead::Whole) std::string().swap(text);
    return read_as;
}

// Parses text as the file at path: errors and the lines they count are
// those of the file. A buffer of its own size, not a C string, so that a
// zero byte in the file is read as the file holds it.
int ParseText(cfg_t* cfg, const std::string& path, std::string& text)
{
    char* name = strdup(path.c_str());
    if (name == nullptr) return CFG_FILE_ERROR;
    std::free(cfg->filename);
    cfg->filename = name;
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    if (stream == nullptr) return CFG_FILE_ERROR;
    const int result = cfg_parse_fp(cfg, stream);
    std::fclose(stream);
    return result;
}

// Renames the damaged file to the first free "<name>.damaged[-n]".
std::string KeepAside(const std::string& path)
{
    namespace fs = std::filesystem;
    for (int i = 0; i < 100; ++i) {
        const std::string aside = path + ".damaged" + (i == 0 ? "" : "-" + std::to_string(i));
        std::error_code error;
        if (fs::exists(aside, error)) continue;
        fs::rename(path, aside, error);
        return error ? std::string() : aside;
    }
    return {};
}

void ReportDamagedFile(const std::string& path, const std::string& errors, const std::string& aside)
{
    rivu::ui::MessageBoxRequest request;
    request.caption = "Settings";
    request.type = rivu::ui::MB_ICONWARNING;
    if (!aside.empty()) {
        request.text = FormatMessageText(
            "The settings file %s could not be read (%s).\nIt was kept as %s; the values it "
            "gives before the first that does not read are used, the default settings for "
            "every other.",
            {path, errors, aside});
    } else {
        request.text = FormatMessageText(
            "The settings file %s could not be read (%s), nor renamed.\nThe values it gives "
            "before the first that does not read are used, the default settings for every "
            "other, and the file is not overwritten.",
            {path, errors});
    }
    rivu::ui::CurrentService()->MessageBox(request);
}

void LookForLogoMarker(const SettingsLocation& location)
{
    SettingsState& state = settings_state();
    if (!state.logo_marker_pending) return;
    state.logo_marker_pending = false;
    for (const std::string& folder : location.marker_folders) {
        if (folder.empty()) continue;
        const std::string marker = (std::filesystem::path(folder) / kNoLogoMarkerName).string();
        if (rivu::win::PathFileExists(marker)) {
            state.main.hide_quilvane_logo = 1;
            return;
        }
    }
}

// Sets every key of cfg to the blocks.
void WriteBlocks(cfg_t* cfg, const Blocks& blocks)
{
    WriteSection(cfg, "main", kMainKeys, blocks.main);
    WriteSection(cfg, "readv4", kReadV4Keys, blocks.readv4);
    WriteSection(cfg, "readv5", kReadV5Keys, blocks.readv5);
    WriteSection(cfg, "writev4", kWriteV4Keys, blocks.writev4);
}

// A configuration holding the blocks, by default the four as they are.
CfgPtr ConfigOfBlocks(OptionTable& table, const Blocks& blocks = BlocksOf(settings_state()))
{
    CfgPtr cfg(cfg_init(table.Root(), CFGF_NONE));
    if (cfg) WriteBlocks(cfg.get(), blocks);
    return cfg;
}

// The text a save writes of cfg, as far as it was printed; false when it
// was not printed whole.
bool PrintedText(cfg_t* cfg, std::string& text)
{
    text.clear();
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) return false;
    int printed = 0;
    {
        CLocaleScope c_locale;
        printed = cfg_print(cfg, stream);
    }
    const bool whole = std::fclose(stream) == 0 && printed == CFG_SUCCESS;
    if (buffer != nullptr) text.assign(buffer, size);
    std::free(buffer);
    return whole;
}

struct KeyType {
    Kind kind;
    Range range;
};

template <typename Block, std::size_t N>
std::optional<KeyType> FindKey(const Key<Block> (&keys)[N], const std::string& key)
{
    for (const Key<Block>& entry : keys) {
        if (key == entry.name) return KeyType{entry.kind, entry.range};
    }
    return std::nullopt;
}

std::optional<KeyType> TypeOfKey(const std::string& section, const std::string& key)
{
    if (section == "main") return FindKey(kMainKeys, key);
    if (section == "readv4") return FindKey(kReadV4Keys, key);
    if (section == "readv5") return FindKey(kReadV5Keys, key);
    if (section == "writev4") return FindKey(kWriteV4Keys, key);
    return std::nullopt;
}

std::string RangeText(Range range)
{
    char text[96];
    if (range.above_min) {
        std::snprintf(text, sizeof text, "%.15g to %.15g (%.15g itself excluded)", range.min,
                      range.max, range.min);
    } else {
        std::snprintf(text, sizeof text, "%.15g to %.15g", range.min, range.max);
    }
    return text;
}

bool IsEnumName(Kind kind, const std::string& text)
{
    for (std::int32_t i = 0; i < 3; ++i) {
        if (text == EnumText(kind, i)) return true;
    }
    return false;
}

std::string EnumNames(Kind kind)
{
    return std::string(EnumText(kind, 0)) + ", " + EnumText(kind, 1) + " or " + EnumText(kind, 2);
}

}  // namespace

std::string SettingsFilePath(const std::string& data_folder)
{
    return (std::filesystem::path(data_folder) / kSettingsFileName).string();
}

namespace {

// A regular file's size and time of last change, from one look at it.
struct FileStamp {
    off_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> Stamp(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// What the last save in this process left on disk: the blocks it wrote and
// the file's size and time then.
struct SavedFile {
    std::string path;
    MainSettings main;
    ReadV4Settings readv4;
    ReadV5Settings readv5;
    WriteV4Settings writev4;
    FileStamp stamp;
};

std::optional<SavedFile>& LastSave()
{
    static std::optional<SavedFile> last;
    return last;
}

// An import saves the settings as it starts and as it ends, mostly with
// nothing changed between: the file the last save wrote, still as it was
// left, with the same blocks, is not written again.
bool UnchangedSinceLastSave(const std::string& path, const SettingsState& state)
{
    const std::optional<SavedFile>& last = LastSave();
    return last && last->path == path && last->main == state.main && last->readv4 == state.readv4 &&
           last->readv5 == state.readv5 && last->writev4 == state.writev4 &&
           Stamp(path) == last->stamp;
}

void NoteSave(const std::string& path, const SettingsState& state)
{
    if (const std::optional<FileStamp> stamp = Stamp(path))
        LastSave() = SavedFile{path, state.main, state.readv4, state.readv5, state.writev4, *stamp};
    else
        LastSave().reset();
}

// A file older than the MBD setting has it on; the version becomes this
// one's.
void UpgradeVersion(MainSettings& main, ReadV5Settings& readv5)
{
    if (main.config_file_version < 1) readv5.load_mbd = 1;
    main.config_file_version = 2;
}

// What every load does to the blocks read: the logo marker, the version
// (of a file, when there was one).
void AdjustAfterReading(const SettingsLocation& location, bool existed)
{
    SettingsState& state = settings_state();
    LookForLogoMarker(location);
    if (existed) UpgradeVersion(state.main, state.readv5);
    state.main.config_file_version = 2;
}

// The blocks a text of the file gives, read as a load reads them; nothing
// when the text does not parse.
std::optional<Blocks> BlocksOfText(const std::string& path, std::string& text)
{
    if (std::optional<Blocks> blocks = ReadCanonicalText(text)) {
        UpgradeVersion(blocks->main, blocks->readv5);
        return blocks;
    }
    OptionTable table;
    CfgPtr cfg(cfg_init(table.Root(), CFGF_NONE));
    if (!cfg) return std::nullopt;
    ParseReport report;
    cfg_set_error_function(cfg.get(), CollectError);
    t_parse_report = &report;
    int result = CFG_FILE_ERROR;
    {
        CLocaleScope c_locale;
        result = ParseText(cfg.get(), path, text);
    }
    t_parse_report = nullptr;
    if (result != CFG_SUCCESS) return std::nullopt;
    RestoreOutOfRange(cfg.get(), "main", kMainKeys);
    RestoreOutOfRange(cfg.get(), "readv4", kReadV4Keys);
    RestoreOutOfRange(cfg.get(), "readv5", kReadV5Keys);
    RestoreOutOfRange(cfg.get(), "writev4", kWriteV4Keys);
    Blocks blocks;
    ReadSection(cfg.get(), "main", kMainKeys, blocks.main);
    ReadSection(cfg.get(), "readv4", kReadV4Keys, blocks.readv4);
    ReadSection(cfg.get(), "readv5", kReadV5Keys, blocks.readv5);
    ReadSection(cfg.get(), "writev4", kWriteV4Keys, blocks.writev4);
    UpgradeVersion(blocks.main, blocks.readv5);
    return blocks;
}

// How long a save waits for another run's save to end.
constexpr int kSettingsLockWaitMs = 5000;

// Two runs saving at once would each write what the other had not seen: a
// save reads, merges and replaces the file holding a lock on its folder.
class SettingsLock {
public:
    SettingsLock() = default;
    ~SettingsLock()
    {
        if (fd_ >= 0) close(fd_);
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False, with why, when another run holds it all the wait; a folder
    // that does not open or lock is left to the save to report.
    bool Take(const std::string& folder, std::string* why)
    {
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return true;
        for (int waited = 0; flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += kStepMs) {
            if (errno != EWOULDBLOCK && errno != EINTR) return true;
            if (waited >= kSettingsLockWaitMs) {
                *why = "another run held the settings for " +
                       std::to_string(kSettingsLockWaitMs / 1000) + " s";
                return false;
            }
            usleep(kStepMs * 1000);
        }
        return true;
    }

private:
    static constexpr int kStepMs = 10;
    int fd_ = -1;
};

}  // namespace

bool LoadSettingsFile(const SettingsLocation& location)
{
    SettingsState& state = settings_state();
    state.folder = location.data_folder;
    state.save_blocked = false;
    const std::string path = SettingsFilePath(location.data_folder);
    // Read once: the text is parsed, then compared with what a save writes.
    std::string text;
    int open_error = 0;
    const FileRead read = ReadWholeFile(path, text, &open_error);
    // A file that is there but cannot be read is the user's settings all
    // the same: kept aside as a damaged one, never written over unseen.
    const bool existed = read != FileRead::Missing;

    if (read == FileRead::Whole) {
        if (const std::optional<Blocks> blocks = ReadCanonicalText(text)) {
            state.main = blocks->main;
            state.readv4 = blocks->readv4;
            state.readv5 = blocks->readv5;
            state.writev4 = blocks->writev4;
            state.on_file = *blocks;
            AdjustAfterReading(location, true);
            // The text is what a save of the blocks read writes: a save is
            // due only if reading changed one.
            if (BlocksOf(state) == *blocks) NoteSave(path, state);
            return true;
        }
    }

    OptionTable table;
    CfgPtr cfg(cfg_init(table.Root(), CFGF_NONE));
    if (!cfg) return false;
    ParseReport report;
    int result = CFG_FILE_ERROR;
    if (read == FileRead::Whole || read == FileRead::Large) {
        cfg_set_error_function(cfg.get(), CollectError);
        t_parse_report = &report;
        {
            CLocaleScope c_locale;
            // A large file is parsed as libConfuse reads it from the disk.
            result = read == FileRead::Whole ? ParseText(cfg.get(), path, text)
                                             : cfg_parse(cfg.get(), path.c_str());
        }
        t_parse_report = nullptr;
    }
    // Values parsed before an error are kept; the one that failed is not a value.
    for (cfg_opt_t* opt : report.failed_values) RestoreDefault(opt);
    RestoreOutOfRange(cfg.get(), "main", kMainKeys);
    RestoreOutOfRange(cfg.get(), "readv4", kReadV4Keys);
    RestoreOutOfRange(cfg.get(), "readv5", kReadV5Keys);
    RestoreOutOfRange(cfg.get(), "writev4", kWriteV4Keys);
    ReadSection(cfg.get(), "main", kMainKeys, state.main);
    ReadSection(cfg.get(), "readv4", kReadV4Keys, state.readv4);
    ReadSection(cfg.get(), "readv5", kReadV5Keys, state.readv5);
    ReadSection(cfg.get(), "writev4", kWriteV4Keys, state.writev4);
    state.on_file = BlocksOf(state);

    const bool damaged = existed && result != CFG_SUCCESS;
    if (damaged) {
        const std::string aside = KeepAside(path);
        state.save_blocked = aside.empty();
        const std::string errors = read == FileRead::Unreadable ? std::strerror(open_error)
                                   : report.errors.empty()      ? "unreadable"
                                                                : report.errors;
        ReportDamagedFile(path, errors, aside);
    }

    AdjustAfterReading(location, existed);
    // A file that already says what a save would write is not written again
    // (replacing a file makes the file system write it out at once). The
    // parsed configuration serves as the one a save makes: every key is set
    // from the blocks, and nothing else in it is printed.
    if (read == FileRead::Whole && !damaged) {
        WriteBlocks(cfg.get(), BlocksOf(state));
        std::string saved;
        if (PrintedText(cfg.get(), saved) && saved == text) NoteSave(path, state);
    }
    return existed && !damaged;
}

bool SaveSettingsFile() { return SaveSettingsFile(nullptr); }

bool SaveSettingsFile(std::string* why)
{
    const SettingsState& state = settings_state();
    if (state.folder.empty()) {
        if (why != nullptr) *why = "no settings folder is known yet";
        return false;
    }
    return SaveSettingsFile(state.folder, why);
}

bool SaveSettingsFile(const std::string& data_folder, std::string* why)
{
    const std::string path = SettingsFilePath(data_folder);
    const auto fail = [&](const std::string& reason) {
        if (why != nullptr) *why = "the settings file " + path + " could not be written: " + reason;
        return false;
    };
    SettingsState& state = settings_state();
    if (state.save_blocked && data_folder == state.folder)
        return fail("a damaged file there could not be kept aside");
    if (UnchangedSinceLastSave(path, state)) return true;
    LastSave().reset();
    const Blocks ours = BlocksOf(state);
    Blocks merged = ours;
    SettingsLock lock;
    std::string locked;
    if (!lock.Take(data_folder, &locked)) return fail(locked);
    // The file this run read: what another run saved there since, and this
    // run did not change, stays.
    const bool own_file = data_folder == state.folder;
    std::string text;
    if (own_file && ReadWholeFile(path, text) == FileRead::Whole) {
        if (const std::optional<Blocks> file = BlocksOfText(path, text)) {
            MergeBlocks(state.on_file, *file, merged);
            if (CanonicalText(merged) == text) {
                state.on_file = ours;
                NoteSave(path, state);
                return true;
            }
        }
    }
    OptionTable table;
    CfgPtr cfg = ConfigOfBlocks(table, merged);
    if (!cfg) return fail("out of memory");

    // Written beside and renamed over the file, so that a full disk leaves
    // the settings as they were, not a truncated file.
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return fail(std::strerror(errno));
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 0777);
    FILE* file = fdopen(fd, "w");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        std::remove(temp.c_str());
        return fail(std::strerror(error));
    }
    int printed = 0;
    {
        CLocaleScope c_locale;
        printed = cfg_print(cfg.get(), file);
    }
    int error = printed != CFG_SUCCESS || std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error == 0) {
        if (own_file) state.on_file = ours;
        NoteSave(path, state);
        return true;
    }
    std::remove(temp.c_str());
    return fail(std::strerror(error));
}

std::string SettingsText()
{
    OptionTable table;
    CfgPtr cfg = ConfigOfBlocks(table);
    std::string text;
    if (cfg) PrintedText(cfg.get(), text);
    return text;
}

bool SetSettingText(const std::string& section, const std::string& key, const std::string& value,
                    std::string* why)
{
    ParseReport report;
    const auto fail = [&](std::string reason) {
        if (why != nullptr) *why = std::move(reason);
        return false;
    };
    const std::optional<KeyType> type = TypeOfKey(section, key);
    if (!type) return fail("unknown setting " + section + "." + key);
    // Every load and save puts the file's own version there: a value set
    // by hand would be written over unseen.
    if (section == "main" && key == "config_file_version") {
        return fail("config_file_version is the version of the settings file's form, which "
                    "the plug-in keeps");
    }
    // Reading maps unknown words to the default; a user setting one by hand
    // must name a mode.
    const Kind kind = type->kind;
    if ((kind == Kind::SolidMode || kind == Kind::DegradedMode) && !IsEnumName(kind, value)) {
        return fail("'" + value + "' is not one of " + EnumNames(kind));
    }

    // libConfuse reads an empty number as 0, which no one typing nothing
    // means.
    const bool number = kind == Kind::Int || kind == Kind::Float || kind == Kind::Colour;
    if (number && value.find_first_not_of(" \t") == std::string::npos) {
        return fail("an empty value is not a number; " + key + " takes " + RangeText(type->range));
    }

    OptionTable table;
    CfgPtr cfg = ConfigOfBlocks(table);
    if (!cfg) return fail("out of memory");
    cfg_t* sec = cfg_getsec(cfg.get(), section.c_str());
    cfg_opt_t* opt = sec != nullptr ? cfg_getopt(sec, key.c_str()) : nullptr;
    if (opt == nullptr) return fail("unknown setting " + section + "." + key);
    // A section keeps the error function it was made with.
    cfg_set_error_function(sec, CollectError);
    t_parse_report = &report;
    cfg_value_t* set = nullptr;
    {
        CLocaleScope c_locale;
        set = cfg_setopt(sec, opt, value.c_str());
    }
    t_parse_report = nullptr;
    if (set == nullptr) {
        return fail(report.errors.empty() ? "'" + value + "' is not a valid value of " + key
                                          : report.errors);
    }
    // Stored as it stands, a number outside its range would wrap or mean
    // nothing the import can use.
    if (!InRange(opt, type->kind, type->range)) {
        return fail("'" + value + "' is outside the range of " + key + ": " +
                    RangeText(type->range));
    }
    SettingsState& state = settings_state();
    ReadSection(cfg.get(), "main", kMainKeys, state.main);
    ReadSection(cfg.get(), "readv4", kReadV4Keys, state.readv4);
    ReadSection(cfg.get(), "readv5", kReadV5Keys, state.readv5);
    ReadSection(cfg.get(), "writev4", kWriteV4Keys, state.writev4);
    return true;
}
