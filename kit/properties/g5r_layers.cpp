/*
 * Turns the layer filters of a drafting standard, written as text such as "=1+>5&<10", into tables
 * holding one visibility flag per layer. Parsing runs from Evaluate, which splits an expression
 * and combines the parts, down to Condition, which turns one comparison into flags.
 * g5r_layers_build applies this to the standards tree, and g5r_layers_read hands the result to the
 * document, which owns it from then on. Looking up the current filter searches those stored
 * tables, so it finds nothing until a read has succeeded. g5r_layer_infos_set_of copies finished
 * tables into the kit's own layer set.
 */
#include "kit/properties/g5r_layers.h"

#include <algorithm>
#include <string>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/properties/g5r_drafting_standards.h"
#include "kit/properties/g5r_std_tree.h"

namespace {

// Parentheses nest at most this deep in a filter; a deeper part of an
// expression selects no layer (each level is one recursion or one rescan).
constexpr int kMaxFilterDepth = 256;

std::u16string Units(const Kit_string& text)
{
    // A null string becomes an empty text, so the parsers never touch a null pointer.
    return text.IsNull() ? std::u16string() : std::u16string(text.w_str(), text.len());
}

// The bound for each index into a visibility table; the setters below write nothing at a number
// that fails it.
bool InRange(std::int32_t n) { return n >= 0 && n < g5r_kLayerCount; }

// An optional sign and the digits after it, 0 without digits; anything
// after the digits is ignored. Saturates instead of overflowing.
std::int32_t LeadingInteger(std::u16string_view text)
{
    // Spaces are not skipped: " 5" has no leading digit and gives 0, while "-12x" gives -12.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
    std::int64_t value = 0;
    // Capping at 2^32 after each digit keeps the next multiplication by ten well inside 64 bits,
    // yet stays above INT32_MAX, so the final clamp still sees an overflow.
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = std::min<std::int64_t>(value * 10 + (text[at] - u'0'), INT64_C(1) << 32);
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Reads a single comparison. Whatever stands before the first operator character is ignored, so
// "x>=5" and ">=5" give the same filter. A text without an operator, or with one that matches no
// branch such as "!5", returns a newly constructed filter.
g5r_LayerFilter Condition(std::u16string_view text, std::int32_t currentLayer)
{
    g5r_LayerFilter filter;
    const std::size_t at = text.find_first_of(u"=!><*$");
    if (at == std::u16string_view::npos) return filter;
    const std::u16string_view op = text.substr(at);
    const auto after = [&](std::size_t prefix) { return LeadingInteger(op.substr(prefix)); };
    // "*" and "$" count only when nothing follows them; the other operators take the number behind
    // them.
    if (op == u"*") {
        filter.SetGreaterOrEqual(0);
    } else if (op == u"$") {
        // The current layer is fixed into the flags here, so a filter using "$" does not follow a
        // later change of layer. With no valid current layer it shows none.
        filter.SetEqual(InRange(currentLayer) ? currentLayer : -1);
    } else if (op.starts_with(u"=")) {
        filter.SetEqual(after(1));
    } else if (op.starts_with(u"!=")) {
        filter.SetNotEqual(after(2));
    } else if (op.starts_with(u">=")) {
        // The two-character operators must be tested before their one-character prefixes. Read as
        // ">", the text ">=5" would leave "=5" for the number, which gives 0, and so select the
        // layers above 0.
        filter.SetGreaterOrEqual(after(2));
    } else if (op.starts_with(u">")) {
        filter.SetGreater(after(1));
    } else if (op.starts_with(u"<=")) {
        filter.SetLessOrEqual(after(2));
    } else if (op.starts_with(u"<")) {
        filter.SetLess(after(1));
    }
    return filter;
}

// The characters after the first "(", cut before the last ")" among them
// unless that ")" comes first.
std::u16string StripParentheses(const std::u16string& text)
{
    // Takes off one outer pair per call: "((=1))" becomes "(=1)", then "=1". Text before the first
    // "(" and after the last ")" is dropped with it.
    const std::size_t open = text.find(u'(');
    std::u16string inner = open == std::u16string::npos ? text : text.substr(open + 1);
    const std::size_t close = inner.rfind(u')');
    if (close != std::u16string::npos && close != 0) inner.resize(close);
    return inner;
}

// A text splits at its "+" signs at depth 0, or, when it has none, at its
// "&" signs there. Splitting at every sign at once selects what splitting at
// the last "+" (or the first "&") and recursing would, since union and
// intersection are associative, but keeps long chains off the stack.
g5r_LayerFilter Evaluate(std::u16string text, std::int32_t currentLayer, int depth)
{
    // The depth is shared by recursion and stripping, so mixing splits with parentheses cannot get
    // round the limit.
    if (depth > kMaxFilterDepth) return {};
    for (;;) {
        // Signs inside parentheses are left uncut, as they belong to an inner expression that is
        // evaluated once the parentheses are stripped.
        int level = 0;
        bool plain = true;
        std::vector<std::size_t> plus, amp;
        for (std::size_t i = 0; i < text.size(); ++i) {
            switch (text[i]) {
                case u'(':
                    ++level, plain = false;
                    break;
                case u')':
                    --level, plain = false;
                    break;
                case u'+':
                    if (level == 0) plus.push_back(i), plain = false;
                    break;
                case u'&':
                    if (level == 0) amp.push_back(i), plain = false;
                    break;
                default:
                    break;
            }
        }
        if (plain) return Condition(text, currentLayer);
        // Cutting at "+" first makes "&" bind tighter. "=1+>5&<10" splits into "=1" and ">5&<10",
        // the second part gives 6 to 9, and the union shows 1 and 6 to 9. In "(=1+=2)&=2" only the
        // "&" is at depth 0, so just layer 2 remains.
        const std::vector<std::size_t>& cuts = plus.empty() ? amp : plus;
        if (cuts.empty()) {
            std::u16string inner = StripParentheses(text);
            // Parentheses that cannot be stripped further (a ")" with no "("
            // before it) end the rescanning: the text is read as a condition.
            if (inner == text) return Condition(text, currentLayer);
            // Each pair stripped counts as a level, so that a run of
            // parentheses cannot rescan a long text without end.
            if (++depth > kMaxFilterDepth) return {};
            // Looping on the stripped text instead of recursing keeps runs of parentheses off the
            // stack.
            text = std::move(inner);
            continue;
        }
        const bool isUnion = !plus.empty();
        g5r_LayerFilter result;
        std::size_t from = 0;
        // There is one operand more than there are cuts, hence the "<=". A trailing sign yields an
        // empty last operand, which is read as a condition without an operator.
        for (std::size_t k = 0; k <= cuts.size(); ++k) {
            const std::size_t to = k < cuts.size() ? cuts[k] : text.size();
            const g5r_LayerFilter operand =
                Evaluate(text.substr(from, to - from), currentLayer, depth + 1);
            // The first operand replaces the fresh result, so the flags a new filter starts with
            // never enter the union or intersection.
            result = k == 0 ? operand
                            : (isUnion ? g5r_layer_filter_union(result, operand)
                                       : g5r_layer_filter_intersection(result, operand));
            from = to + 1;
        }
        result.name = Kit_string();
        return result;
    }
}

const g5r_StdNode* LayersNode(const g5r_StdNode* root)
{
    // The first node name wins when both are present; the second is only a fallback.
    const g5r_StdNode* node = g5r_std_node_find_child(root, Kit_string("CATStdLayersAndFilters"));
    return node ? node : g5r_std_node_find_child(root, Kit_string("CATDftStdLayersAndFilters"));
}

// The standard's own filter names, as the filter table shows them.
Kit_string ShownFilterName(const Kit_string& name)
{
    // Filters are stored under these shown names, so a name read from the standard must pass
    // through here before it is compared with them.
    if (name == Kit_string("None")) return Kit_string("No Filter Applied");
    if (name == Kit_string("All")) return Kit_string("All layers visible");
    if (name == Kit_string("Current")) return Kit_string("Only current layer visible");
    return name;
}

}  // namespace

std::uint8_t g5r_LayerFilter::IsVisible(int layer) const
{
    // A layer number outside the table counts as visible, so no filter can hide it.
    return InRange(layer) ? visible[static_cast<std::size_t>(layer)] : 1;
}

void g5r_LayerFilter::CopyVisibleLayers(std::uint8_t* buffer) const
{
    // The buffer must have room for the whole table, as no size is passed or checked.
    std::copy(visible.begin(), visible.end(), buffer);
}

void g5r_LayerFilter::SetEqual(std::int32_t n)
{
    visible.fill(0);
    if (InRange(n)) visible[static_cast<std::size_t>(n)] = 1;
}

void g5r_LayerFilter::SetNotEqual(std::int32_t n)
{
    visible.fill(1);
    // An out-of-range number excludes nothing, so all layers stay visible; in the other setters
    // such a number leaves all hidden.
    if (InRange(n)) visible[static_cast<std::size_t>(n)] = 0;
}

void g5r_LayerFilter::SetGreater(std::int32_t n)
{
    visible.fill(0);
    // For the last layer the range to fill is empty, so nothing is shown.
    if (InRange(n)) std::fill(visible.begin() + n + 1, visible.end(), 1);
}

void g5r_LayerFilter::SetGreaterOrEqual(std::int32_t n)
{
    visible.fill(0);
    if (InRange(n)) std::fill(visible.begin() + n, visible.end(), 1);
}

void g5r_LayerFilter::SetLess(std::int32_t n)
{
    visible.fill(0);
    // The limit itself stays hidden: n = 5 shows layers 0 to 4, and n = 0 shows none.
    if (n >= 1 && InRange(n)) std::fill(visible.begin(), visible.begin() + n, 1);
}

void g5r_LayerFilter::SetLessOrEqual(std::int32_t n)
{
    visible.fill(0);
    if (InRange(n)) std::fill(visible.begin(), visible.begin() + n + 1, 1);
}

g5r_LayerFilter g5r_layer_filter_union(const g5r_LayerFilter& a, const g5r_LayerFilter& b)
{
    // The result carries neither operand's name. Flags are normalised to 0 or 1, which matters
    // because g5r_layer_infos_set_of compares them with exactly 1.
    g5r_LayerFilter result;
    for (std::size_t i = 0; i < result.visible.size(); ++i)
        result.visible[i] = (a.visible[i] || b.visible[i]) ? 1 : 0;
    return result;
}

g5r_LayerFilter g5r_layer_filter_intersection(const g5r_LayerFilter& a, const g5r_LayerFilter& b)
{
    g5r_LayerFilter result;
    for (std::size_t i = 0; i < result.visible.size(); ++i)
        result.visible[i] = (a.visible[i] && b.visible[i]) ? 1 : 0;
    return result;
}

// Negative counts are raised to 0 first, since converting them to an unsigned size would ask for a
// huge table.
g5r_LayersAndFilters::g5r_LayersAndFilters(int layerCount, int filterCount)
    : layers(static_cast<std::size_t>(std::max(layerCount, 0))),
      filters(static_cast<std::size_t>(std::max(filterCount, 0)))
{
}

bool g5r_LayersAndFilters::IsLayerVisible(std::int32_t layer) const
{
    // Without an active filter every layer is visible.
    return !activeFilter || activeFilter->IsVisible(layer) != 0;
}

g5r_LayerFilter g5r_filter_eval_condition(const Kit_string& text, std::int32_t currentLayer)
{
    return Condition(Units(text), currentLayer);
}

g5r_LayerFilter g5r_filter_evaluate_text(const Kit_string& text, std::int32_t currentLayer)
{
    // Spaces should be removed beforehand with g5r_filter_remove_spaces: "= 5" would otherwise
    // read its number as 0 and select layer 0.
    return Evaluate(Units(text), currentLayer, 0);
}

Kit_string g5r_filter_remove_spaces(const Kit_string& text)
{
    std::u16string units = Units(text);
    std::erase(units, u' ');
    return Kit_string(units.c_str());
}

std::unique_ptr<g5r_LayersAndFilters> g5r_layers_build(const g5r_StdNode* root)
{
    const g5r_StdNode* top = LayersNode(root);
    const g5r_StdNode* layerList = g5r_std_node_find_child(top, Kit_string("Layers"));
    const g5r_StdNode* filterList = g5r_std_node_find_child(top, Kit_string("LayersFilters"));
    // Both lists are required; with either one absent no tables are built at all.
    if (layerList == nullptr || filterList == nullptr) return nullptr;
    auto tables = std::make_unique<g5r_LayersAndFilters>(layerList->values.Count(),
                                                         filterList->values.Count());
    // Only table values fill entries; an entry of another kind (or missing)
    // keeps its default.
    std::size_t k = 0;
    int unnamed = 0;
    // Set only for the first unnamed level, after its number has been read, so that a single
    // warning can cover them all.
    std::int32_t firstUnnamed = 0;
    for (const auto& table : layerList->values.tables) {
        // Skipped values do not advance k, so the filled entries stand together at the front and
        // any unfilled ones follow.
        if (!table || k >= tables->layers.size()) continue;
        g5r_LayerEntry& entry = tables->layers[k++];
        bool named = false;
        if (const g5r_StdEntry* name = g5r_std_table_find_entry(table.get(), Kit_string("Name")))
            named = name->values.FirstText(entry.name);
        if (const g5r_StdEntry* number =
                g5r_std_table_find_entry(table.get(), Kit_string("Number")))
            number->values.FirstInt(entry.number);
        // Every level the standard lists has its name: one without lost it
        // to damaged bytes, and its level would come without a word.
        if (!named && !table->entries.empty() && unnamed++ == 0) firstUnnamed = entry.number;
    }
    if (unnamed > 0) {
        kit_reading_diagnostics().Report(
            Kit_Severity::Warning, "drafting standard", 0, -1,
            std::to_string(unnamed) + " of the " + std::to_string(tables->layers.size()) +
                " levels the standard lists have no name that reads (the first numbered " +
                std::to_string(firstUnnamed) + "): they come unnamed");
    }
    // Needed before the filters are evaluated, because "$" conditions resolve against it.
    const std::int32_t currentLayer = g5r_layers_current_layer_of(root);
    k = 0;
    for (const auto& table : filterList->values.tables) {
        if (!table || k >= tables->filters.size()) continue;
        g5r_LayerFilter& filter = tables->filters[k++];
        Kit_string name("");
        if (const g5r_StdEntry* entry = g5r_std_table_find_entry(table.get(), Kit_string("Name")))
            entry->values.FirstText(name);
        const g5r_StdEntry* valueEntry = g5r_std_table_find_entry(table.get(), Kit_string("Value"));
        // A filter without a "Value" still takes up its slot, left at its defaults and unnamed.
        if (valueEntry == nullptr) continue;
        Kit_string value("");
        valueEntry->values.FirstText(value);
        // This also makes a value of nothing but spaces count as empty in the "None" test below.
        value = g5r_filter_remove_spaces(value);
        filter = g5r_filter_evaluate_text(value, currentLayer);
        if (name == Kit_string("None")) {
            // Only an empty "None" filter is the standard's "show everything".
            if (value.len() == 0) {
                name = Kit_string("No Filter Applied");
                filter.visible.fill(1);
            }
        } else {
            name = ShownFilterName(name);
        }
        // The name has to be set last, since assigning the evaluated filter above overwrites the
        // whole entry.
        filter.name = name;
    }
    return tables;
}

std::int32_t g5r_layers_current_layer_of(const g5r_StdNode* root)
{
    const g5r_StdNode* node =
        g5r_std_node_find_path(root, {"CATStdLayersAndFilters", "Current", "Layer"});
    // -1 stands for no current layer; it fails the range check, so "$" then selects nothing.
    std::int32_t layer = -1;
    if (node != nullptr) node->values.FirstInt(layer);
    return layer;
}

std::int32_t g5r_layers_current_filter_of(const g5r_StdNode* root,
                                          const g5r_LayersAndFilters* tables)
{
    const g5r_StdNode* node =
        g5r_std_node_find_path(root, {"CATStdLayersAndFilters", "Current", "Filter"});
    Kit_string text;
    if (node == nullptr || tables == nullptr || !node->values.FirstText(text)) return -1;
    // The tables hold shown names, so "All" in the standard must become "All layers visible"
    // before it can match.
    text = ShownFilterName(text);
    // The result is an index into the filter table; with duplicate names the first one wins.
    for (std::size_t i = 0; i < tables->filters.size(); ++i)
        if (tables->filters[i].name == text) return static_cast<std::int32_t>(i);
    return -1;
}

int g5r_layers_read()
{
    std::unique_ptr<g5r_LayersAndFilters> tables = g5r_layers_build(g5r_drafting_standards_root());
    // When nothing could be built, the tables the document already holds are left alone.
    if (!tables) return 0;
    g5r_doc_set_layer_filters(std::move(tables));
    return 1;
}

const g5r_LayersAndFilters* g5r_layers_get()
{
    // Null when the document holds no filters or holds an object of another type. The document
    // keeps ownership of what is returned.
    return dynamic_cast<const g5r_LayersAndFilters*>(g5r_doc_get_layer_filters());
}

std::int32_t g5r_layers_get_current_layer()
{
    return g5r_layers_current_layer_of(g5r_drafting_standards_root());
}

std::int32_t g5r_layers_get_current_filter()
{
    // Depends on g5r_layers_read having stored the tables, whereas the current layer needs only
    // the standards tree.
    return g5r_layers_current_filter_of(g5r_drafting_standards_root(), g5r_layers_get());
}

Kit_SmartPtr<Kit_LayerInfosSet> g5r_layer_infos_set_of(const g5r_LayersAndFilters* tables,
                                                       std::int32_t currentLayer,
                                                       std::int32_t currentFilter)
{
    if (tables == nullptr) return {};
    Kit_SmartPtr<Kit_LayerInfosSet> set = Kit_LayerInfosSet::create(g5r_kLayerCount);
    // A number outside 0..999 names no layer of the set (refused there).
    for (const g5r_LayerEntry& layer : tables->layers) set->SetLayerName(layer.number, layer.name);
    set->SetDefaultLayer(currentLayer);
    // Filters are added in table order, because currentFilter is an index into that table; -1
    // matches none, so no filter is marked current.
    for (std::size_t i = 0; i < tables->filters.size(); ++i) {
        const g5r_LayerFilter& filter = tables->filters[i];
        Kit_SmartPtr<Kit_LayerFilterInfos> infos = set->AddLayerFilter(
            filter.name, Kit_string(""), 0, static_cast<std::int32_t>(i) == currentFilter);
        for (int j = 0; j < g5r_kLayerCount; ++j)
            if (filter.visible[static_cast<std::size_t>(j)] == 1) infos->SelectLayer(j);
    }
    return set;
}
