// The plug-in's options: four blocks, one per section of the settings file,
// process-wide and alive for the process. Defaults are the initialisers.
#pragma once

#include <cstdint>
#include <string>

// Lengths of path fields, terminator excluded.
constexpr std::size_t kSettingsPathMax = 259;

// Values of solid_mode and solid_degraded_mode.
enum SolidMode : std::int32_t { SM_SOLID = 0, SM_FACES = 1, SM_EDGES = 2 };
enum SolidDegradedMode : std::int32_t {
    SDM_STITCH_SOLID_FACES = 0,
    SDM_IMPORT_SOLID_FACES = 1,
    SDM_SKIP_SOLID = 2,
};

struct MainSettings {
    std::int32_t config_file_version = 0;
    std::int32_t read_use_last_path = 1;
    std::string read_file_path;
    std::int32_t write_use_last_path = 1;
    std::string write_file_path;
    std::int32_t write_add_comment = 0;
    std::string write_comment_file_path;
    std::int32_t display_load_status = 0;
    std::int32_t load_parts = 0;
    std::int32_t use_file_level = 1;
    std::int32_t append_new_log = 1;
    std::int32_t create_log_file_for_each_imported_file = 0;
    std::int32_t auto_fit = 1;
    std::int32_t beep_after_operation = 1;
    std::int32_t auto_scale_to_inches = 1;
    std::int32_t catia_tree_show_properties = 1;
    std::int32_t catia_tree_show_blanked_geom = 0;
    std::int32_t hide_quilvane_logo = 0;
    std::int32_t dbgm_magic_number = 0;
    // The value of dbgm_magic_number that unlocks the debug mode.
    std::int32_t dbgm_unlock_value = 9058;

    bool operator==(const MainSettings&) const = default;
};

struct ReadV4Settings {
    std::int32_t load_solids = 1;
    std::int32_t load_faces = 1;
    std::int32_t load_curves = 1;
    std::int32_t load_points = 1;
    std::int32_t load_polyhedrals = 1;
    std::int32_t load_labels = 0;
    std::int32_t load_axis = 0;
    std::int32_t load_planes = 0;
    std::int32_t solid_load_edges = 0;
    std::int32_t solid_mode = SM_FACES;
    std::int32_t solid_auto_repair = 0;
    std::int32_t disp_levels_with_ents = 0;
    std::int32_t show_comments = 0;
    std::int32_t conv_polyhedral_to_lines = 0;
    std::int32_t load_hidden_ents = 0;
    std::int32_t load_in_main_level = 0;
    std::int32_t load_axis_plane_in_user_level = 1;
    std::int32_t axis_level = 249;
    std::int32_t planes_level = 250;
    double axis_size = 1.0;
    double plane_size = 1.0;
    double trim_chordal_tol = 0.001;
    std::int32_t use_user_colors = 0;
    std::uint8_t color_solid = 9;
    std::uint8_t color_face = 9;
    std::uint8_t color_curve = 10;
    std::uint8_t color_point = 12;
    std::uint8_t color_polyhedral = 10;
    std::uint8_t color_label = 11;
    std::uint8_t color_axis = 11;
    std::uint8_t color_plane = 13;

    bool operator==(const ReadV4Settings&) const = default;
};

struct ReadV5Settings {
    std::int32_t show_opmng_page = 1;
    std::int32_t load_part_tree_in_assembly = 0;
    std::int32_t load_solids = 1;
    std::int32_t load_curves = 1;
    std::int32_t load_points = 1;
    std::int32_t load_features = 1;
    std::int32_t load_axis = 0;
    std::int32_t load_planes = 0;
    std::int32_t load_mbd = 1;
    std::int32_t solid_load_edges = 0;
    std::int32_t solid_load_faces = 0;
    std::int32_t solid_mode = SM_FACES;
    std::int32_t solid_degraded_mode_ask_user = 1;
    std::int32_t solid_degraded_mode = SDM_STITCH_SOLID_FACES;
    std::int32_t solid_auto_repair = 0;
    std::int32_t load_in_main_level = 0;
    std::int32_t load_hidden_ents = 0;
    std::int32_t load_parts_in_separate_levels = 1;
    std::int32_t load_duplicate_in_same_levels = 1;
    std::int32_t merge_parts_in_user_defined_level = 0;
    std::int32_t load_color_table2 = 1;
    std::int32_t show_color_table = 0;
    std::int32_t color_table_level = 260;
    std::int32_t first_part_level = 2;
    std::int32_t features_level = 248;
    std::int32_t axis_level = 249;
    std::int32_t planes_level = 250;
    std::int32_t mbd_level = 251;
    double axis_size = 1.0;
    double plane_size = 1.0;
    double trim_chordal_tol = 0.001;  // millimetres
    double stitch_tol = 0.003;        // millimetres
    std::int32_t use_rivuduzod_xform = 1;
    std::int32_t use_user_colors = 0;
    std::uint8_t color_solid = 9;
    std::uint8_t color_curve = 10;
    std::uint8_t color_point = 12;
    std::uint8_t color_feature = 10;
    std::uint8_t color_axis = 11;
    std::uint8_t color_plane = 13;
    std::uint8_t color_mbd = 7;
    // The folder whose TrueType fonts measure annotation texts (searched
    // with its subfolders); empty: none, every text takes a stroke font.
    std::string font_folder = "/usr/share/fonts";
    // Run-time debug switches, not in the file; set by the debug page.
    std::uint8_t dbg_features = 0;
    std::uint8_t dbg_mbd = 0;
    std::uint8_t force_mbd_import = 0;
    std::uint8_t use_old_face_import = 0;
    std::uint8_t dbg_solids = 0;

    bool operator==(const ReadV5Settings&) const = default;
};

struct WriteV4Settings {
    std::int32_t reparam_surf_to_match_trim = 0;
    std::int32_t codepage = 2;
    double nurbs_conv_tol = 0.001;

    bool operator==(const WriteV4Settings&) const = default;
};

// Process-wide debug switches beside the blocks, set by the debug page.
struct DebugSwitches {
    std::int32_t dbg_create_info_files = 0;
    std::int32_t dbg_verbose = 0;
    std::int32_t dbg_load_solid_basic_entities = 0;
    std::int32_t dbg_show_bsurf_normals = 0;
    std::int32_t dbg_disable_cylinders = 0;
    std::int32_t dbg_disable_conics = 0;
};

// The four blocks the settings file holds.
struct SettingsBlocks {
    MainSettings main;
    ReadV4Settings readv4;
    ReadV5Settings readv5;
    WriteV4Settings writev4;

    bool operator==(const SettingsBlocks&) const = default;
};

MainSettings* GetMainSettings();
ReadV4Settings* GetReadV4Settings();
ReadV5Settings* GetReadV5Settings();
WriteV4Settings* GetWriteV4Settings();
DebugSwitches* GetDebugSwitches();

// The process-wide settings state: the blocks and what the settings file
// keeps between calls.
struct SettingsState {
    MainSettings main;
    ReadV4Settings readv4;
    ReadV5Settings readv5;
    WriteV4Settings writev4;
    DebugSwitches debug;
    bool logo_marker_pending = true;  // the no-logo marker is looked for once
    std::string folder;               // folder of the settings file last loaded
    bool save_blocked = false;        // a damaged file could not be kept aside
    // The blocks as this process last read or wrote them in the file: a
    // save writes only the values that differ from them, over what the file
    // holds by then, so that what another run saved meanwhile stays.
    SettingsBlocks on_file;

    void reset() { *this = SettingsState(); }
};

SettingsState& settings_state();
// Defaults in every block, and the file forgotten.
void ResetSettings();
