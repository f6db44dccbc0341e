/*
 * Builds the pages of the settings sheet from bindings, closures that tie a control to a settings
 * field. A table maps each class name to a builder, which makes a page and declares its controls,
 * texts, rules and open hook. Opening a page loads its texts, runs the open hook and then shows
 * the fields; a click or a lost focus stores through the control's binding and shows the whole
 * page again. The fields are looked up at each use, not when the page is built. The same builders
 * serve the sheet and the text listing.
 */
#include "plugin/ui/settings_pages.h"

#include <cstdio>
#include <sstream>

#include "platform/host/host_state.h"
#include "platform/ui/ui_service.h"
#include "plugin/shell/debug_mode.h"
#include "plugin/shell/mc_messages.h"
#include "plugin/shell/mc_tools.h"
#include "plugin/shell/read_driver_hooks.h"
#include "plugin/shell/shell_ui_hooks.h"
#include "plugin/shell/v4_service.h"
#include "plugin/shell/settings.h"
#include "plugin/ui/browse_directory.h"

namespace {

// Paths keep at most this many characters.
constexpr std::size_t kMaxPath = 127;
// Passed as the maximum of every double field below, each of which has 0 as its minimum.
constexpr double kMaxSize = 1e30;
constexpr std::int32_t kMaxInt = 2147483647;

MainSettings* Main() { return GetMainSettings(); }
ReadV5Settings* V5() { return GetReadV5Settings(); }
// The V4 blocks are the ones the V4 service reads and writes with: m_open
// handed it their addresses.
ReadV4Settings* V4()
{
    // The service's block comes first; without a service, or when it returns no block, the
    // plug-in's own is used. The answer can change between calls, so the bindings call V4() at
    // each use instead of keeping a pointer that might belong to the other block.
    ICat4ExportIntf* service = GetV4Service();
    ReadV4Settings* block = service != nullptr ? service->GetReadSettings() : nullptr;
    return block != nullptr ? block : GetReadV4Settings();
}
WriteV4Settings* W4()
{
    // Same order as V4(), so the write page edits the service's block whenever there is one.
    ICat4ExportIntf* service = GetV4Service();
    WriteV4Settings* block = service != nullptr ? service->GetWriteSettings() : nullptr;
    return block != nullptr ? block : GetWriteV4Settings();
}
DebugSwitches* Dbg() { return GetDebugSwitches(); }

}  // namespace

CSettingsPage::CSettingsPage(int template_id, std::string class_name)
    : CTooltipDialog(template_id, std::move(class_name))
{
    // Each page gets its OK here, without a binding: OnCommand handles it before looking for one,
    // and the text listing leaves it out.
    AddControl(rivu::ui::IDOK, rivu::ui::ControlKind::Button, "OK");
}

CSettingsPage::Binding* CSettingsPage::FindBinding(int id)
{
    // The first match wins, so a second binding with the same id would never be reached. The
    // pointer goes into the vector and is good only until the next binding is added. OK and the
    // labels have no binding and give null.
    for (Binding& binding : bindings_) {
        if (binding.id == id) return &binding;
    }
    return nullptr;
}

void CSettingsPage::Check(int id, std::function<std::int32_t*()> field, bool inverse,
                          std::function<void()> after)
{
    AddControl(id, rivu::ui::ControlKind::Check);
    Binding binding;
    binding.id = id;
    // With a bool on both sides, != flips the value when inverse is set: a field of 1 gives true
    // != true, a clear box, and ticking that box stores 0. The closures capture this, so a page
    // must stay at its address; the builders make it on the heap and pass on only the pointer.
    binding.show = [this, id, field, inverse] { SetChecked(id, (*field() != 0) != inverse); };
    binding.click = [this, id, field, inverse, after] {
        // The click has turned the box; the field follows it.
        *field() = IsChecked(id) != inverse ? 1 : 0;
        // Runs once the field holds the new value, so the hook can copy it on to another block.
        if (after) after();
    };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::ByteCheck(int id, std::function<std::uint8_t*()> field, std::string text)
{
    // Takes its text directly, for pages that load none from the message file. The field is a
    // single byte and receives exactly 0 or 1.
    AddControl(id, rivu::ui::ControlKind::Check, std::move(text));
    Binding binding;
    binding.id = id;
    binding.show = [this, id, field] { SetChecked(id, *field() != 0); };
    binding.click = [this, id, field] { *field() = IsChecked(id) ? 1 : 0; };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::Radio(int id, std::function<void()> store, std::function<bool()> shown)
{
    AddControl(id, rivu::ui::ControlKind::Radio);
    Binding binding;
    binding.id = id;
    // The mark comes from the stored value at each refresh, so after a click the other radios of
    // the choice follow the field too. A stored value that no radio stands for leaves them all
    // clear.
    binding.show = [this, id, shown] { SetChecked(id, shown()); };
    binding.click = std::move(store);
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::IntField(int id, std::function<std::int32_t*()> field, std::int32_t minimum,
                             std::int32_t maximum)
{
    AddControl(id, rivu::ui::ControlKind::Edit);
    Binding binding;
    binding.id = id;
    binding.show = [this, id, field] { WriteIntField(*this, id, *field()); };
    binding.typed = [this, id, field, minimum, maximum] {
        // Works on the field itself, where DoubleField reads into a local first because its value
        // may need converting.
        ReadIntField(*this, id, *field(), minimum, maximum, true);
    };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::DoubleField(int id, std::function<double*()> field, double minimum,
                                double maximum, bool host_decimals, bool length_mm,
                                std::function<void(double)> also)
{
    AddControl(id, rivu::ui::ControlKind::Edit);
    // A closure rather than a number, so the host's decimal places are read at each show and a
    // change in the host is followed. The return type is spelled out because the two returns
    // differ in type.
    const auto decimals = [host_decimals]() -> std::optional<int> {
        if (!host_decimals) return std::nullopt;
        return host_state().n_places_an;
    };
    Binding binding;
    binding.id = id;
    binding.show = [this, id, field, decimals, length_mm] {
        const double shown = length_mm ? CLengthMM(*field()).GetHostUnits() : *field();
        WriteDoubleField(*this, id, shown, decimals());
    };
    binding.typed = [this, id, field, minimum, maximum, length_mm, also] {
        // For a length, the entry and its limits are in host units while the field stays in
        // millimetres. In a host working in inches, a stored 25.4 is shown as 1, and typing 2
        // stores 50.8.
        double value = length_mm ? CLengthMM(*field()).GetHostUnits() : *field();
        // Any result but 0 leaves before the store, so the field keeps its value and the also hook
        // is not run.
        if (ReadDoubleField(*this, id, value, minimum, maximum, true) != 0) return;
        if (length_mm) {
            CLengthMM length;
            length.SetHostUnits(value);
            value = length.mm();
        }
        *field() = value;
        // Receives the value as stored, in millimetres for a length, so it can go unchanged into
        // another block that holds millimetres.
        if (also) also(value);
    };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::PathField(int id, std::function<std::string*()> field)
{
    AddControl(id, rivu::ui::ControlKind::Edit);
    Binding binding;
    binding.id = id;
    binding.show = [this, id, field] { SetText(id, *field()); };
    // An overlong entry is cut, not refused: of 130 characters the last 3 are dropped, and the
    // refresh that follows shows the shortened path.
    binding.typed = [this, id, field] { *field() = Text(id).substr(0, kMaxPath); };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::Swatch(int id, std::function<std::uint8_t*()> field)
{
    AddControl(id, rivu::ui::ControlKind::Button);
    Binding binding;
    binding.id = id;
    binding.show = [this, id, field] { PaintColorSwatch(*this, id, *field()); };
    // No repaint is needed here, as OnCommand refreshes after the click and show paints the swatch
    // from the field.
    binding.click = [this, field] { ClickColorSwatch(*this, *field()); };
    bindings_.push_back(std::move(binding));
}

void CSettingsPage::FolderButton(int id, int path_control)
{
    AddControl(id, rivu::ui::ControlKind::Button);
    Binding binding;
    binding.id = id;
    // The path control is looked up at click time, so the button may be declared before or after
    // its field. There is no show, because the button displays no setting.
    binding.click = [this, path_control] {
        const std::optional<std::string> chosen =
            cat_BrowseForFolder("", Text(path_control), Parent());
        // No folder was chosen: the edit and its field stay as they are.
        if (!chosen) return;
        SetText(path_control, *chosen);
        // Setting the text does not store it, so the edit's own typed step is run, which also
        // applies the length limit. Without it the refresh after this click would put the old path
        // back over the chosen one.
        if (Binding* path = FindBinding(path_control); path != nullptr && path->typed) path->typed();
    };
    bindings_.push_back(std::move(binding));
}

// Has no binding, so Refresh leaves its text alone; a rule can still enable or disable it.
void CSettingsPage::Label(int id) { AddControl(id, rivu::ui::ControlKind::Static); }

void CSettingsPage::SetTooltip(int id, std::string text)
{
    // The text goes to the control and to the page's tooltip table. The control takes a copy first
    // because the next line moves the string away. An id without a control is still entered in the
    // table.
    if (rivu::ui::Control* control = Find(id)) control->tooltip = text;
    tooltips_[id] = std::move(text);
}

void CSettingsPage::Texts(const char* section, int base, std::vector<int> controls)
{
    // Only notes what to load; OnInitDialog does the loading. The section name is kept as a
    // pointer, so it must outlive the page, as a string literal does.
    section_ = section;
    base_ = base;
    text_controls_ = std::move(controls);
}

void CSettingsPage::Refresh()
{
    // Every control is shown again, not just the one used, because one change can affect others,
    // such as the rest of a radio group. The rules come last and decide from the settings fields,
    // not from the controls.
    for (const Binding& binding : bindings_) {
        if (binding.show) binding.show();
    }
    if (rules_) rules_(*this);
}

// Takes the same steps as a real opening, open hook included, so preparing the common page also
// copies its shared V5 values into the V4 block.
void CSettingsPage::Prepare() { OnInitDialog(); }

void CSettingsPage::OnInitDialog()
{
    // The order matters. Texts come first so that the open hook can replace a tooltip loaded with
    // them, and the hook runs before Refresh so that values it changes are the ones shown. A page
    // that never called Texts keeps the texts its builder gave it.
    if (section_ != nullptr) {
        cat_SetDialogTexts(*this, base_, text_controls_, section_, &tooltips_);
    }
    if (open_) open_();
    Refresh();
}

void CSettingsPage::OnKillFocus(int id)
{
    if (Binding* binding = FindBinding(id); binding != nullptr && binding->typed) binding->typed();
    // A refused entry shows the stored value again.
    Refresh();
}

void CSettingsPage::OnCommand(int id)
{
    // Nothing is stored here, since the bindings have already written to the settings blocks; for
    // the same reason closing a page undoes nothing.
    if (id == rivu::ui::IDOK) {
        EndDialog(rivu::ui::IDOK);
        return;
    }
    Binding* binding = FindBinding(id);
    // An id without a binding changes no field, so no refresh is needed.
    if (binding == nullptr) return;
    if (binding->click) binding->click();
    Refresh();
}

namespace {

std::unique_ptr<CSettingsPage> ReadCommonPage()
{
    auto page = std::make_unique<CSettingsPage>(1109, "CDlgSettingsReadCommon");
    CSettingsPage& p = *page;
    p.Texts("cat_rw5", 5000, {107, 201, 202, 203, 204, 205, 252, 555, 556, 558, 559, 560, 561, 562});
    for (const int label : {204, 205, 252}) p.Label(label);
    p.PathField(400, [] { return &Main()->read_file_path; });
    p.FolderButton(107, 400);
    p.Check(558, [] { return &Main()->read_use_last_path; });
    // One box serves both imports: the binding writes the V5 field, and the hook copies it to the
    // V4 block at once. The next check works the same way.
    p.Check(555, [] { return &V5()->use_user_colors; }, false,
            [] { V4()->use_user_colors = V5()->use_user_colors; });
    p.Check(556, [] { return &V5()->load_in_main_level; }, false,
            [] { V4()->load_in_main_level = V5()->load_in_main_level; });
    // Inverse: the box is ticked while append_new_log is 0, and clearing it stores 1.
    p.Check(201, [] { return &Main()->append_new_log; }, true);
    p.Check(560, [] { return &Main()->create_log_file_for_each_imported_file; });
    p.Check(202, [] { return &Main()->auto_fit; });
    p.Check(203, [] { return &Main()->beep_after_operation; });
    p.Check(559, [] { return &Main()->auto_scale_to_inches; });
    p.Check(561, [] { return &V5()->show_opmng_page; });
    p.Check(562, [] { return &Main()->hide_quilvane_logo; });
    // Shown in host units and kept in millimetres; the hook gets millimetres too, so the V4 block
    // holds the same number. The stitch tolerance below has no V4 counterpart here.
    p.DoubleField(1073, [] { return &V5()->trim_chordal_tol; }, 0, kMaxSize, false, true,
                  [](double mm) { V4()->trim_chordal_tol = mm; });
    p.DoubleField(1074, [] { return &V5()->stitch_tol; }, 0, kMaxSize, false, true);
    // The V5 values win: a V4 value that differs is overwritten as soon as the page opens, before
    // anything is shown, so the single control is true for both blocks.
    p.OnOpen([] {
        V4()->use_user_colors = V5()->use_user_colors;
        V4()->load_in_main_level = V5()->load_in_main_level;
        V4()->trim_chordal_tol = V5()->trim_chordal_tol;
    });
    // The fixed folder can be edited only while the last used path is not in use.
    p.Rules([](CSettingsPage& q) { q.Enable(400, Main()->read_use_last_path == 0); });
    return page;
}

std::unique_ptr<CSettingsPage> ReadV4GeneralPage()
{
    auto page = std::make_unique<CSettingsPage>(1108, "CDlgSettingsReadV4General");
    CSettingsPage& p = *page;
    p.Texts("readv4", 5000, {555, 556, 558, 559, 560});
    p.Check(555, [] { return &V4()->disp_levels_with_ents; });
    p.Check(556, [] { return &V4()->show_comments; });
    p.Check(558, [] { return &V4()->conv_polyhedral_to_lines; });
    // Inverse: ticking the box stores 0, so hidden entities are then not loaded.
    p.Check(559, [] { return &V4()->load_hidden_ents; }, true);
    p.Check(560, [] { return &V4()->load_axis_plane_in_user_level; });
    return page;
}

// One entity kind of an entity page: its check and its colour swatch.
struct EntityRow {
    int check;
    // Plain function pointers, to which lambdas without captures convert, allow the row tables to
    // be constexpr; Check and Swatch wrap them in std::function.
    std::int32_t* (*field)();
    int swatch;
    std::uint8_t* (*colour)();
};

std::unique_ptr<CSettingsPage> ReadV4EntitiesPage()
{
    auto page = std::make_unique<CSettingsPage>(212, "CDlgSettingsReadV4");
    CSettingsPage& p = *page;
    p.Texts("readv4", 6000, {200, 201, 251, 501, 503, 504, 505, 506, 507, 508, 509});
    for (const int label : {200, 201, 251}) p.Label(label);
    // Both ids are written out because no fixed step joins them: there is no check 502, so 501
    // goes with swatch 601 but 503 with 602.
    static constexpr EntityRow kRows[] = {
        {501, [] { return &V4()->load_solids; }, 601, [] { return &V4()->color_solid; }},
        {503, [] { return &V4()->load_faces; }, 602, [] { return &V4()->color_face; }},
        {504, [] { return &V4()->load_curves; }, 603, [] { return &V4()->color_curve; }},
        {505, [] { return &V4()->load_points; }, 604, [] { return &V4()->color_point; }},
        {506, [] { return &V4()->load_polyhedrals; }, 605, [] { return &V4()->color_polyhedral; }},
        {507, [] { return &V4()->load_labels; }, 606, [] { return &V4()->color_label; }},
        {508, [] { return &V4()->load_axis; }, 607, [] { return &V4()->color_axis; }},
        {509, [] { return &V4()->load_planes; }, 608, [] { return &V4()->color_plane; }},
    };
    for (const EntityRow& row : kRows) {
        p.Check(row.check, row.field);
        p.Swatch(row.swatch, row.colour);
    }
    p.IntField(1010, [] { return &V4()->axis_level; }, 0, kMaxInt);
    p.IntField(1051, [] { return &V4()->planes_level; }, 0, kMaxInt);
    // The sizes are shown as stored, with the host's decimals but without the unit conversion the
    // chordal tolerance gets.
    p.DoubleField(1009, [] { return &V4()->axis_size; }, 0, kMaxSize, true);
    p.DoubleField(1011, [] { return &V4()->plane_size; }, 0, kMaxSize, true);
    return page;
}

// The radios of the solid mode of a block.
void SolidModeRadios(CSettingsPage& p, std::int32_t* (*mode)())
{
    // The control id is 100 plus the mode's value, so the SM_ values also serve as offsets to the
    // radios; renumbering them would bind the radios to other controls. The accessor is a
    // parameter so that the V4 and V5 pages can share the loop.
    for (const std::int32_t value : {SM_SOLID, SM_FACES, SM_EDGES}) {
        p.Radio(100 + value, [mode, value] { *mode() = value; },
                [mode, value] { return *mode() == value; });
    }
}

std::unique_ptr<CSettingsPage> ReadV4SolidsPage()
{
    auto page = std::make_unique<CSettingsPage>(1111, "CDlgSettingsReadV4Solids");
    CSettingsPage& p = *page;
    p.Texts("cat_rw5", 7000, {100, 101, 102, 120, 122, 150});
    p.Label(150);
    SolidModeRadios(p, [] { return &V4()->solid_mode; });
    p.Check(120, [] { return &V4()->solid_load_edges; });
    p.Check(122, [] { return &V4()->solid_auto_repair; });
    return page;
}

std::unique_ptr<CSettingsPage> ReadV5GeneralPage()
{
    auto page = std::make_unique<CSettingsPage>(1103, "CDlgSettingsReadV5General");
    CSettingsPage& p = *page;
    p.Texts("readv5", 5000, {203, 558, 559, 560, 562, 563, 564, 566, 567});
    p.Label(203);
    p.Check(558, [] { return &V5()->load_parts_in_separate_levels; });
    p.Check(559, [] { return &V5()->load_duplicate_in_same_levels; });
    // Inverse, like its V4 counterpart: a ticked box means the field is 0.
    p.Check(560, [] { return &V5()->load_hidden_ents; }, true);
    p.Check(562, [] { return &V5()->show_color_table; });
    p.Check(563, [] { return &V5()->use_rivuduzod_xform; });
    p.Check(564, [] { return &V5()->load_color_table2; });
    p.Check(566, [] { return &V5()->merge_parts_in_user_defined_level; });
    p.Check(567, [] { return &V5()->load_part_tree_in_assembly; });
    // Both levels start at 1 here, while the entity pages accept 0 for theirs.
    p.IntField(1059, [] { return &V5()->first_part_level; }, 1, kMaxInt);
    p.IntField(1068, [] { return &V5()->color_table_level; }, 1, 32000);
    // The same-level check and the first part level count only while parts go to separate levels.
    // Label 203 is switched with them.
    p.Rules([](CSettingsPage& q) {
        const bool separate = V5()->load_parts_in_separate_levels != 0;
        for (const int id : {559, 203, 1059}) q.Enable(id, separate);
    });
    return page;
}

// Whether annotations can go to the model-based-definition add-in: when
// not, its check is disabled and the label says why, as does the check's
// tooltip. Without the V5 import there is no add-in to ask.
void ShowAddinReason(CSettingsPage& p)
{
    const std::function<int()>& check = v5_import_hooks().addin_reason;
    // An empty hook gives -1, which is no known code and so ends at the general message.
    const int reason = check ? check() : -1;
    if (reason == 0) {
        // Only the label is cleared; check 507 stays as it was made, enabled by no line here.
        p.SetText(202, {});
        return;
    }
    // Messages 50 to 53 say why for the codes 1 to 4, 54 for any other.
    constexpr int kReasonMessages[] = {54, 50, 51, 52, 53};
    // Entry 0 of the table is the catch-all: code 3 picks entry 3, message 52, while 7 or -1 falls
    // to entry 0, message 54.
    const std::size_t known = reason >= 1 && reason <= 4 ? static_cast<std::size_t>(reason) : 0;
    std::string why = mc_GetMsg("readv5", kReasonMessages[known]);
    // Stays in force while the page is open, since Refresh sets only the tick and this page has no
    // rules that would enable the check again.
    p.Enable(507, false);
    p.SetText(202, why);
    p.SetTooltip(507, std::move(why));
}

std::unique_ptr<CSettingsPage> ReadV5EntitiesPage()
{
    auto page = std::make_unique<CSettingsPage>(1107, "CDlgSettingsReadV5");
    CSettingsPage& p = *page;
    p.Texts("readv5", 6000, {200, 201, 251, 501, 502, 503, 504, 505, 506, 507});
    // Label 202 is missing from the text list above because ShowAddinReason fills it when the page
    // opens.
    for (const int label : {200, 201, 202, 251}) p.Label(label);
    // The ids pair differently from the V4 page: here 501 goes with swatch 600, and each later
    // check with the next swatch.
    static constexpr EntityRow kRows[] = {
        {501, [] { return &V5()->load_solids; }, 600, [] { return &V5()->color_solid; }},
        {502, [] { return &V5()->load_curves; }, 601, [] { return &V5()->color_curve; }},
        {503, [] { return &V5()->load_points; }, 602, [] { return &V5()->color_point; }},
        {504, [] { return &V5()->load_features; }, 603, [] { return &V5()->color_feature; }},
        {505, [] { return &V5()->load_axis; }, 604, [] { return &V5()->color_axis; }},
        {506, [] { return &V5()->load_planes; }, 605, [] { return &V5()->color_plane; }},
        {507, [] { return &V5()->load_mbd; }, 606, [] { return &V5()->color_mbd; }},
    };
    for (const EntityRow& row : kRows) {
        p.Check(row.check, row.field);
        p.Swatch(row.swatch, row.colour);
    }
    p.IntField(1049, [] { return &V5()->features_level; }, 0, kMaxInt);
    p.IntField(1010, [] { return &V5()->axis_level; }, 0, kMaxInt);
    p.IntField(1051, [] { return &V5()->planes_level; }, 0, kMaxInt);
    p.IntField(1052, [] { return &V5()->mbd_level; }, 0, kMaxInt);
    p.DoubleField(1009, [] { return &V5()->axis_size; }, 0, kMaxSize, true);
    p.DoubleField(1011, [] { return &V5()->plane_size; }, 0, kMaxSize, true);
    // The hook may hold a reference to the page because it is stored in that same page and cannot
    // outlive it.
    p.OnOpen([&p] { ShowAddinReason(p); });
    return page;
}

std::unique_ptr<CSettingsPage> ReadV5SolidsPage()
{
    auto page = std::make_unique<CSettingsPage>(1104, "CDlgSettingsReadV5Solids");
    CSettingsPage& p = *page;
    p.Texts("cat_rw5", 7000, {100, 101, 102, 105, 106, 107, 108, 120, 121, 122, 150, 151});
    for (const int label : {150, 151}) p.Label(label);
    SolidModeRadios(p, [] { return &V5()->solid_mode; });
    // Asking leaves solid_degraded_mode untouched; the stored mode is just not shown while the ask
    // flag is set.
    p.Radio(105, [] { V5()->solid_degraded_mode_ask_user = 1; },
            [] { return V5()->solid_degraded_mode_ask_user != 0; });
    // The degraded-mode radios: 108 stitch, 106 faces, 107 skip.
    static constexpr std::pair<int, std::int32_t> kDegraded[] = {
        {108, SDM_STITCH_SOLID_FACES}, {106, SDM_IMPORT_SOLID_FACES}, {107, SDM_SKIP_SOLID}};
    for (const auto& radio : kDegraded) {
        const std::int32_t mode = radio.second;
        p.Radio(radio.first,
                [mode] {
                    // Picking a fixed mode must also clear the ask flag, as each of these radios
                    // shows only when the flag is 0 and the mode matches. With the flag at 1 and
                    // the mode at skip, only 105 is checked; clicking 106 clears the flag, stores
                    // the faces mode and moves the mark there.
                    V5()->solid_degraded_mode_ask_user = 0;
                    V5()->solid_degraded_mode = mode;
                },
                [mode] {
                    return V5()->solid_degraded_mode_ask_user == 0 &&
                           V5()->solid_degraded_mode == mode;
                });
    }
    p.Check(120, [] { return &V5()->solid_load_edges; });
    p.Check(121, [] { return &V5()->solid_load_faces; });
    p.Check(122, [] { return &V5()->solid_auto_repair; });
    return page;
}

std::unique_ptr<CSettingsPage> WriteV4Page()
{
    auto page = std::make_unique<CSettingsPage>(1110, "CDlgSettingsWriteV4");
    CSettingsPage& p = *page;
    p.Texts("cat_rw5", 8000, {107, 108, 250, 251, 252, 254, 260, 261, 300, 301});
    for (const int label : {250, 251, 252, 254}) p.Label(label);
    p.PathField(400, [] { return &Main()->write_file_path; });
    p.FolderButton(107, 400);
    p.Check(260, [] { return &Main()->write_use_last_path; });
    p.PathField(401, [] { return &Main()->write_comment_file_path; });
    p.FolderButton(108, 401);
    p.Check(261, [] { return &Main()->write_add_comment; });
    // The two radios store 2 and 1; any other stored codepage leaves both clear until one is
    // picked.
    p.Radio(300, [] { W4()->codepage = 2; }, [] { return W4()->codepage == 2; });
    p.Radio(301, [] { W4()->codepage = 1; }, [] { return W4()->codepage == 1; });
    p.DoubleField(1012, [] { return &W4()->nurbs_conv_tol; }, 0, kMaxSize, true);
    // The two rules run in opposite directions: the folder is disabled when its check is ticked,
    // the comment file when its check is clear.
    p.Rules([](CSettingsPage& q) {
        q.Enable(400, Main()->write_use_last_path == 0);
        q.Enable(401, Main()->write_add_comment != 0);
    });
    return page;
}

// Its texts are the template's own, not the message file's.
std::unique_ptr<CSettingsPage> DebugPage()
{
    auto page = std::make_unique<CSettingsPage>(1105, "CDlgSettingsDebugPanel");
    CSettingsPage& p = *page;
    // With no call to Texts, OnInitDialog loads nothing, so the caption and texts set here remain.
    p.SetCaption("Debug");
    p.AddControl(100, rivu::ui::ControlKind::Group, "Solid debug");
    struct Switch {
        int id;
        const char* text;
        std::int32_t* (*field)();
    };
    static constexpr Switch kSwitches[] = {
        {200, "Create Info Files", [] { return &Dbg()->dbg_create_info_files; }},
        {201, "Verbose Mode", [] { return &Dbg()->dbg_verbose; }},
        {202, "Load solids basic entities", [] { return &Dbg()->dbg_load_solid_basic_entities; }},
        {203, "Display BSurf normal and tangents", [] { return &Dbg()->dbg_show_bsurf_normals; }},
        {204, "Disable cylinder in solid import", [] { return &Dbg()->dbg_disable_cylinders; }},
        {205, "Disable conics in solid import", [] { return &Dbg()->dbg_disable_conics; }},
    };
    for (const Switch& s : kSwitches) {
        p.Check(s.id, s.field);
        // Check creates its control without a text, so it is set afterwards; ByteCheck below takes
        // the text as an argument.
        p.SetText(s.id, s.text);
    }
    // A second table is needed because these fields are single bytes in the V5 block, and a
    // pointer to one has a different type from the 32-bit switches above.
    struct ByteSwitch {
        int id;
        const char* text;
        std::uint8_t* (*field)();
    };
    static constexpr ByteSwitch kBytes[] = {
        {206, "Debug features", [] { return &V5()->dbg_features; }},
        {207, "Debug MBD", [] { return &V5()->dbg_mbd; }},
        {208, "Force activation of MBD import", [] { return &V5()->force_mbd_import; }},
        {209, "Use old face import mechanism", [] { return &V5()->use_old_face_import; }},
        {210, "Debug solids", [] { return &V5()->dbg_solids; }},
    };
    for (const ByteSwitch& s : kBytes) p.ByteCheck(s.id, s.field, s.text);
    return page;
}

}  // namespace

namespace {

// The page classes in the sheet's order, the debug page last.
struct PageClass {
    // Must repeat the class name the builder gives its page: lookup goes by this one, while the
    // listing prints the page's own.
    const char* name;
    std::unique_ptr<CSettingsPage> (*make)();
};
constexpr PageClass kPageClasses[] = {
    {"CDlgSettingsReadCommon", ReadCommonPage},
    {"CDlgSettingsReadV4General", ReadV4GeneralPage},
    {"CDlgSettingsReadV4", ReadV4EntitiesPage},
    {"CDlgSettingsReadV4Solids", ReadV4SolidsPage},
    {"CDlgSettingsReadV5General", ReadV5GeneralPage},
    {"CDlgSettingsReadV5", ReadV5EntitiesPage},
    {"CDlgSettingsReadV5Solids", ReadV5SolidsPage},
    {"CDlgSettingsWriteV4", WriteV4Page},
    {"CDlgSettingsDebugPanel", DebugPage},
};

// The variable exists for its initializer, which installs the page factory in the shell's hooks
// during static initialization. The inner lambda's return type turns the page pointer into the
// plain dialog pointer the hook returns.
const bool kRegistered = [] {
    shell_ui_hooks().make_settings_page =
        [](std::string_view page_class) -> std::unique_ptr<rivu::ui::Dialog> {
        return MakeSettingsPage(page_class);
    };
    return true;
}();

}  // namespace

std::unique_ptr<CSettingsPage> MakeSettingsPage(std::string_view page_class)
{
    // The name must match exactly, case included. Each call builds a new page.
    for (const PageClass& entry : kPageClasses) {
        if (page_class == entry.name) return entry.make();
    }
    return nullptr;
}

std::string DescribeSettingsPages(bool with_debug_page)
{
    std::ostringstream out;
    for (const PageClass& entry : kPageClasses) {
        // Recognized by its builder, so renaming the class in the table would not affect the
        // filter.
        if (!with_debug_page && entry.make == DebugPage) continue;
        std::unique_ptr<CSettingsPage> page = entry.make();
        // Needed before reading the controls: until then they lack their loaded texts, ticks,
        // field values and enabled states.
        page->Prepare();
        out << "== " << page->Caption() << " (" << page->ClassName() << ") ==\n";
        for (const rivu::ui::Control& control : page->Controls()) {
            if (control.id == rivu::ui::IDOK) continue;
            out << "  " << control.id << " ";
            // Ticks are printed for checks and radios, and an edit's value follows an equals sign.
            // A clear, disabled check 507 starts with "507 [ ]" and ends with "(disabled)", its
            // tooltip on the next line.
            if (control.kind == rivu::ui::ControlKind::Check ||
                control.kind == rivu::ui::ControlKind::Radio) {
                out << (control.checked ? "[x] " : "[ ] ");
            } else if (control.kind == rivu::ui::ControlKind::Edit) {
                out << "= ";
            }
            out << control.text << (control.enabled ? "" : " (disabled)") << "\n";
            if (const std::optional<std::string> tip = page->TooltipText(control.id)) {
                out << "      tooltip: " << *tip << "\n";
            }
        }
    }
    return out.str();
}

extern "C" int cat_GetSettingsPagesText(char* buffer, int size)
{
    const std::string text = DescribeSettingsPages(IsDebugMode());
    // A null buffer or a size of 0 or less just asks for the length. Otherwise at most size - 1
    // characters and a terminator are written: a buffer of 100 gets 99 characters of a
    // 500-character text, and the result is still 500. A caller needs the returned length plus one
    // to hold it all.
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text.c_str());
    }
    return static_cast<int>(text.size());
}
