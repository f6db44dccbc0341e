/*
 * Resolves a reference text to CGM cell keys and tells the caller what kind of thing was named. A
 * text without a dot goes through the feature's first geometry object; a dotted one is cut into
 * fields, its letter-encoded names are decoded to parenthesised locations, and its letter chooses
 * a location lookup or a derivation of edges or vertices from named faces. The result finally
 * passes through the step that replaces vertices by their points. The caller's kind is read and
 * rewritten along the way. Topology comes from the table g5r_cgm_table() returns; without one,
 * functions give an empty list or their input back.
 */
#include "kit/product/g5r_brep_reference_texts.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "kit/product/g5r_brep_corresp_naming.h"
#include "kit/product/g5r_brep_location_resolve.h"
#include "kit/product/g5r_brep_reference_decoders.h"
#include "kit/product/g5r_node_connector_ids.h"
#include "kit/spec/g5r_cgm_table.h"

namespace {

constexpr auto npos = std::u16string::npos;
constexpr std::int32_t kCgmPoint = 13;

// Pairwise work of the vertex derivation (faces x faces); past it the
// remaining pairs are not looked at.
constexpr std::size_t kMaxFacePairs = 1u << 16;

bool Contains(const std::u16string& text, const char16_t* what) { return text.find(what) != npos; }

// The byte of the letter pair at position at; false when the text has no
// full pair there.
bool PairByte(std::u16string_view text, std::size_t at, std::uint8_t& byte)
{
    // The first test keeps the unsigned subtraction from wrapping when the position is past the
    // end.
    if (at >= text.size() || text.size() - at < 2) return false;
    const int value = 16 * (static_cast<int>(text[at]) - 'A') + (static_cast<int>(text[at + 1]) - 'A');
    byte = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

// The 32-bit little-endian value of the eight letters at position at
// (missing pairs count 0).
std::int32_t LetterGroup(std::u16string_view text, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint8_t byte = 0;
        // Pairs are read in order, so the first missing one means the later ones are missing too.
        // "BKAAAAAA" has first byte 16 x 1 + 10 = 26 and three zero bytes, giving 26.
        if (!PairByte(text, at + 2 * i, byte)) break;
        value |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// The position must be one that was found: npos + 1 wraps to 0, and the whole text would come
// back.
std::u16string After(const std::u16string& text, std::size_t at)
{
    return at + 1 >= text.size() ? std::u16string() : text.substr(at + 1);
}

// Cuts text at its first dot: the piece before goes to head, text keeps
// what follows. False (nothing changed) without a dot.
bool TakeDotted(std::u16string& text, std::u16string& head)
{
    const std::size_t dot = text.find(u'.');
    if (dot == npos) return false;
    head = text.substr(0, dot);
    text = After(text, dot);
    return true;
}

// The union with an empty list drops repeats and keeps the first occurrence of each id in place.
g5r_IdList Unique(const g5r_IdList& ids) { return g5r_ids_union({}, ids); }

g5r_IdList Location(std::int32_t n, const std::u16string& location)
{
    return g5r_resolve_brep_location(n, location, u"", 0);
}

}  // namespace

// Kinds that ResolveDotted may replace with the one its letter implies. Any other kind from the
// caller is kept for the letters "V", "I", "S" and "B", while "W" replaces it regardless.
bool g5r_ref_kind_is_untyped(std::int32_t kind) { return kind == 0 || kind == 3 || kind == 12; }

// ---- letter-encoded names ----

std::u16string g5r_brep_letters_to_hex(const std::u16string& letters)
{
    std::u16string hex;
    // The bytes are stored lowest first, so the pairs are read backwards to write the highest
    // digit first. "BKAAAAAA" becomes "0000001A" and, without leading zeros, "1A", the form
    // g5r_hex_text_to_int reads as 26. Missing letters count as "A", that is 0.
    for (int pair = 3; pair >= 0; --pair) {
        const std::size_t at = static_cast<std::size_t>(2 * pair);
        const int high = at < letters.size() ? static_cast<int>(letters[at]) - 'A' : 0;
        const int low = at + 1 < letters.size() ? static_cast<int>(letters[at + 1]) - 'A' : 0;
        hex += g5r_hex_digit_text(high);
        hex += g5r_hex_digit_text(low);
    }
    // The last digit is never stripped, so eight "A" give "0" and not an empty id.
    std::size_t zeros = 0;
    while (zeros + 1 < hex.size() && hex[zeros] == u'0') ++zeros;
    return hex.substr(zeros);
}

// Rewrites a letter-encoded name as nested "(E,id,name)" groups. Text before the marker is kept in
// front and whatever the records leave unread is appended at the end. An empty result means that
// the marker is absent, which g5r_parse_brep_name_path takes as a sign to keep the piece as it
// stands.
std::u16string g5r_parse_brep_name(const std::u16string& name)
{
    const std::size_t marker = name.find(u"EFGCHCFA");
    if (marker == npos) return u"";
    std::u16string result = name.substr(0, marker);
    // A view walks the name: a copy of the rest per record would cost the
    // square of the name's length.
    std::u16string_view work = std::u16string_view(name).substr(marker + 8);
    const std::size_t lead = work.find(u"EF");
    if (lead == npos) return result;
    bool subElement = false;
    // A non-zero byte at letters 16 and 17 after the marker, lying before the first "EF", selects
    // the sub-element form. It changes where groups close and adds the outer "(S...)".
    if (lead >= 18) subElement = !g5r_brep_decode_pair(work.substr(16, 2)).empty();
    work = work.substr(lead + 2);
    int open = 0;
    bool first = true;
    // Each record takes 24 letters or more: the walk ends with the text.
    while (work.size() >= 24 && (first || !(work[0] >= u'0' && work[0] <= u'9'))) {
        // In a record, letters 8 to 15 hold the id and 16 to 23 the length. A length above 4 means
        // that eight more letters and then length - 4 name pairs follow: length 7 with "FAGBGE"
        // gives "Pad".
        const std::u16string id = g5r_brep_letters_to_hex(std::u16string(work.substr(8, 8)));
        const std::int32_t length = LetterGroup(work, 16);
        work = work.substr(24);
        std::u16string element;
        bool pairLoop = false;
        bool decodedAny = false;
        if (length > 4) {
            work = work.size() > 8 ? work.substr(8) : std::u16string_view();
            pairLoop = true;
            std::size_t at = 0;
            // The length comes from the text itself, so the end of the text bounds the loop as
            // well; a huge length just uses up what is left.
            for (std::int64_t left = static_cast<std::int64_t>(length) - 4;
                 left > 0 && at < work.size(); --left) {
                if (work.size() - at >= 2) {
                    decodedAny = true;
                    element += g5r_brep_decode_pair(work.substr(at, 2));
                }
                at += 2;  // a lone last letter goes without a character
            }
            // A lone last letter moves the position one past the end, where substr would throw.
            work = at < work.size() ? work.substr(at) : std::u16string_view();
        }
        result += u"(E,";
        result += id;
        if (!element.empty()) result += u"," + element;
        // These records stay open so that later ones nest inside them: a name starting with "0", a
        // name whose text ran out before any pair, or a first record without a name. A first
        // record 1A without a name, followed by 2C named "Pad", gives "(E,1A(E,2C,Pad))".
        const bool stays = (!element.empty() && element[0] == u'0') || (pairLoop && !decodedAny) ||
                           (first && length <= 4);
        if (stays) {
            ++open;
        } else if (!subElement) {
            result += u")";
        } else {
            // In the sub-element form a closing record also closes all groups still open, so the
            // next record starts beside them. Records 1A, 2C "Pad" and 3 give
            // "(S(E,1A(E,2C,Pad))(E,3))"; in the plain form 3 would stay inside 1A.
            result += u")";
            result.append(static_cast<std::size_t>(open), u')');
            open = 0;
        }
        // Moves past the next "EF" to where the following record starts. Without one the rest
        // stays, to be appended after the loop.
        if (const std::size_t next = work.find(u"EF"); next != npos) work = work.substr(next + 2);
        first = false;
    }
    result.append(static_cast<std::size_t>(open), u')');
    if (subElement) result = u"(S" + result + u")";
    return result.append(work);
}

std::u16string g5r_parse_brep_name_path(const std::u16string& text)
{
    std::u16string result;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t dot = text.find(u'.', from);
        // The dot stays with its piece. The decoder returns unread text at the end of its result,
        // so the dot can survive decoding and the fields can still be cut apart afterwards.
        const std::size_t end = dot == npos ? text.size() : dot + 1;
        const std::u16string piece = text.substr(from, end - from);
        const std::u16string decoded = g5r_parse_brep_name(piece);
        result += decoded.empty() ? piece : decoded;
        from = end;
    }
    return result;
}

// Gives the character before the trailing digits: "A12" gives "A". A text of digits alone gives
// its first digit, and an empty one "0". ResolveDotted tests the result for "A" and "X".
char16_t g5r_name_kind_letter(const std::u16string& text)
{
    if (text.empty()) return u'0';
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] >= u'0' && text[end - 1] <= u'9') --end;
    return end == 0 ? text[0] : text[end - 1];
}

// ---- CGM topology ----

g5r_IdList g5r_cgm_sub_cells(std::int32_t cell)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr || cell == -1) return {};
    const auto childrenOfType = [table](std::int32_t key, std::int32_t type) {
        g5r_IdList out;
        const std::int32_t count = table->GetChildCount(key);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t child = table->GetChild(key, i);
            if (table->GetObjectType(child) == type) out.push_back(child);
        }
        return out;
    };
    const std::int32_t type = table->GetObjectType(cell);
    if (type == g5r_kCgmEdge) return childrenOfType(cell, g5r_kCgmVertex);
    if (type != g5r_kCgmFace) return {};
    const std::int32_t count = table->GetChildCount(cell);
    if (count <= 0) return {};
    // The last child stands in when no child is a loop. The count check above keeps this index
    // from becoming -1.
    std::int32_t boundary = table->GetChild(cell, count - 1);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t child = table->GetChild(cell, i);
        if (table->GetObjectType(child) == g5r_kCgmLoop) {
            boundary = child;
            break;
        }
    }
    return childrenOfType(boundary, g5r_kCgmEdge);
}

namespace {

// Each wanted object's parents, in table order, from one pass over the
// table (one pass per object would multiply the table by the objects).
std::unordered_map<std::int32_t, g5r_IdList> ParentsOf(
    const g5r_CgmObjectTable& table, const std::unordered_set<std::int32_t>& wanted)
{
    std::unordered_map<std::int32_t, g5r_IdList> parents;
    const std::int32_t count = table.GetObjectCount();
    for (std::int32_t index = 1; index < count; ++index) {
        const std::int32_t key = table.GetObjectKey(index);
        const std::int32_t children = table.GetChildCount(key);
        for (std::int32_t i = 0; i < children; ++i) {
            const std::int32_t child = table.GetChild(key, i);
            if (wanted.count(child) == 0) continue;
            g5r_IdList& of = parents[child];
            // A parent that lists the same child twice is recorded once. Comparing with the last
            // entry is enough, because all children of one key are visited together.
            if (of.empty() || of.back() != key) of.push_back(key);
        }
    }
    return parents;
}

}  // namespace

g5r_IdList g5r_cgm_boundary_cells(std::int32_t cell)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) return {};
    const std::int32_t type = table->GetObjectType(cell);
    g5r_IdList out;
    const auto take = [table, &out](std::int32_t key, std::int32_t wanted) {
        const std::int32_t count = table->GetChildCount(key);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t child = table->GetChild(key, i);
            if (table->GetObjectType(child) == wanted) out.push_back(child);
        }
    };
    if (type == g5r_kCgmEdge) {
        take(cell, g5r_kCgmVertex);
    } else if (type == g5r_kCgmFace) {
        // A face standing on another (a shaft on a plate) meets it along an
        // inner loop, not the first one.
        const std::int32_t count = table->GetChildCount(cell);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t child = table->GetChild(cell, i);
            if (table->GetObjectType(child) == g5r_kCgmLoop) take(child, g5r_kCgmEdge);
        }
    }
    // A cell reached twice, such as an edge listed by two loops, is given once.
    return Unique(out);
}

// Two cells touch when one directly bounds the other or both share a cell one level down. Two
// faces with a common edge touch; a face and one of its corner vertices do not, since only the
// face's edges are compared.
bool g5r_cgm_cells_touch(std::int32_t a, std::int32_t b)
{
    const g5r_IdList lowerA = g5r_cgm_boundary_cells(a);
    const g5r_IdList lowerB = g5r_cgm_boundary_cells(b);
    const auto has = [](const g5r_IdList& list, std::int32_t id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    return has(lowerA, b) || has(lowerB, a) || !g5r_ids_intersection(lowerA, lowerB).empty();
}

// Each call walks the whole table. For several objects, one ParentsOf call with all of them is
// cheaper, as g5r_resolve_neighbour_groups does.
g5r_IdList g5r_cgm_parents_of(std::int32_t object)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) return {};
    // An object without parents gets an empty list from the map's operator[]. The list is copied
    // out before the temporary map is destroyed.
    return ParentsOf(*table, {object})[object];
}

// Follows single children down until a vertex, edge or face is reached. An object with no child or
// several ends the walk too, so the returned key is not necessarily a cell.
g5r_IdList g5r_cgm_descend_to_cell(std::int32_t object)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) return {object};
    // Each step goes to another object of the table: a chain longer than the
    // table has gone round a loop.
    for (std::int32_t steps = table->GetObjectCount(); steps > 0; --steps) {
        const std::int32_t type = table->GetObjectType(object);
        if (type == g5r_kCgmVertex || type == g5r_kCgmEdge || type == g5r_kCgmFace) break;
        if (table->GetChildCount(object) != 1) break;
        object = table->GetChild(object, 0);
    }
    return {object};
}

g5r_IdList g5r_cells_vertices_to_points(const g5r_IdList& ids, std::int32_t& kind)
{
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (table == nullptr) return ids;
    g5r_IdList points;
    for (const std::int32_t id : ids) {
        // All or nothing: one id that is not a vertex gives the whole input back with kind
        // unchanged, and the points gathered so far are discarded.
        if (table->GetObjectType(id) != g5r_kCgmVertex) return ids;
        const std::int32_t count = table->GetChildCount(id);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t child = table->GetChild(id, i);
            if (table->GetObjectType(child) == kCgmPoint) points.push_back(child);
        }
    }
    // The kind changes only when a point was found. Vertices without a point child give an empty
    // list and leave kind alone.
    if (!points.empty()) kind = g5r_kRefVertex;
    return points;
}

// ---- derivations from faces ----

std::vector<g5r_IdList> g5r_resolve_face_groups(std::int32_t n, const std::u16string& text)
{
    std::vector<g5r_IdList> groups;
    // A view walks the text: copying the rest at every dot would cost the
    // square of the text's length.
    std::u16string_view rest = text;
    const auto take = [&rest](std::u16string_view& head) {
        const std::size_t dot = rest.find(u'.');
        if (dot == npos) return false;
        head = rest.substr(0, dot);
        rest.remove_prefix(dot + 1);
        return true;
    };
    while (!rest.empty() && rest != u"0." && groups.size() < g5r_kReferenceMaxFaceGroups) {
        std::u16string_view token;
        bool complete = true;
        for (int i = 0; i < 4 && complete; ++i) complete = take(token);
        std::u16string_view face;
        if (!complete || !take(face)) break;
        // A location that names no cell still adds an empty group. g5r_resolve_edge_reference
        // relies on this to notice that a face is missing.
        groups.push_back(Unique(Location(n, std::u16string(face))));
    }
    return groups;
}

// Merges the groups into one list, so a group that named nothing leaves no trace here, unlike in
// the edge derivation.
g5r_IdList g5r_resolve_vertex_faces(std::int32_t n, const std::u16string& text)
{
    g5r_IdList faces;
    for (const g5r_IdList& group : g5r_resolve_face_groups(n, text))
        faces = g5r_ids_union(faces, group);
    return faces;
}

// Finds the edges shared by any two of the faces, then the vertices common to all those edges.
// Three faces at a box corner share three edges, with ends {v,a}, {v,b} and {v,c}, which leaves v.
// Two faces sharing a single edge give both of its ends.
g5r_IdList g5r_resolve_vertex_reference(std::int32_t n, const std::u16string& text)
{
    const g5r_IdList faces = g5r_resolve_vertex_faces(n, text);
    if (faces.size() < 2) return {};
    // The edges are looked up once per face, because the loops below compare each face with many
    // others.
    std::vector<g5r_IdList> edgesOf;
    edgesOf.reserve(faces.size());
    for (const std::int32_t face : faces) edgesOf.push_back(g5r_cgm_sub_cells(face));
    g5r_IdList shared;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < faces.size() && pairs < kMaxFacePairs; ++i)
        for (std::size_t j = i + 1; j < faces.size() && pairs < kMaxFacePairs; ++j, ++pairs)
            shared = g5r_ids_union(shared, g5r_ids_intersection(edgesOf[i], edgesOf[j]));
    if (shared.empty()) return {};
    g5r_IdList previous = g5r_cgm_sub_cells(shared.front());
    g5r_IdList vertices = previous;
    for (std::size_t k = 1; k < shared.size() && !vertices.empty(); ++k) {
        g5r_IdList current = g5r_cgm_sub_cells(shared[k]);
        vertices = g5r_ids_intersection(vertices, g5r_ids_intersection(previous, current));
        previous = std::move(current);
    }
    return vertices;
}

// Within a group the edges of all faces are joined; between groups only common edges remain. If
// the first group's faces have edges {10,11} and {12,13} and the second group's face has {12,14},
// the result is {12}. A single group gives all the edges of its faces.
g5r_IdList g5r_resolve_edge_reference(std::int32_t n, const std::u16string& text)
{
    const std::vector<g5r_IdList> groups = g5r_resolve_face_groups(n, text);
    if (groups.empty()) return {};
    g5r_IdList result;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // A group without faces has no edge to share, so nothing can be common to all groups.
        if (groups[g].empty()) return {};
        g5r_IdList edges;
        for (const std::int32_t face : groups[g]) edges = g5r_ids_union(edges, g5r_cgm_sub_cells(face));
        result = g == 0 ? edges : g5r_ids_intersection(result, edges);
    }
    return result;
}

// Narrows ids to those that share a parent with a cell named by the neighbour groups, then prefers
// the ones touching such a cell. The result follows the order of the parents' children, not the
// order of ids. Neighbours that resolve to nothing give an empty result, not the unfiltered ids.
g5r_IdList g5r_resolve_neighbour_groups(std::int32_t n, const g5r_IdList& ids,
                                        const std::vector<std::u16string>& groups)
{
    g5r_IdList named;
    for (const std::u16string& group : groups) {
        const std::size_t open = group.find(u'(');
        const std::size_t close = group.rfind(u')');
        if (open == npos || close == npos || close < open) continue;
        // Cuts away text outside the outer parentheses, since g5r_brep_split_groups leaves it
        // attached to its group.
        named = g5r_ids_union(named, Location(n, group.substr(open, close - open + 1)));
    }
    const g5r_CgmObjectTable* table = g5r_cgm_table();
    if (named.empty() || table == nullptr) return {};
    const std::unordered_map<std::int32_t, g5r_IdList> parents =
        ParentsOf(*table, std::unordered_set<std::int32_t>(named.begin(), named.end()));
    const std::unordered_set<std::int32_t> candidates(ids.begin(), ids.end());
    std::unordered_set<std::int32_t> kept;
    g5r_IdList result;
    for (const std::int32_t cell : named) {
        const auto found = parents.find(cell);
        if (found == parents.end()) continue;
        for (const std::int32_t parent : found->second) {
            const std::int32_t children = table->GetChildCount(parent);
            for (std::int32_t i = 0; i < children; ++i) {
                const std::int32_t child = table->GetChild(parent, i);
                // An id can be reached through several parents or named cells; the kept set lets
                // it in once.
                if (candidates.count(child) != 0 && kept.insert(child).second)
                    result.push_back(child);
            }
        }
    }
    // Every face of a body shares the body's shell with the named
    // neighbours, so the shared parent alone keeps all the faces of one
    // name: in real parts the three coplanar lug tops of one pad, where the
    // offset connector names the lug's shaft and rounded side to say which.
    // The neighbours are the faces around the element: keep the ids that
    // touch one, when any does.
    if (result.size() < 2) return result;
    // Applies the rule of g5r_cgm_cells_touch to all named cells together. Their boundaries are
    // collected once, so each id needs only set lookups instead of a comparison with every
    // neighbour.
    const std::unordered_set<std::int32_t> namedCells(named.begin(), named.end());
    std::unordered_set<std::int32_t> namedBoundary;
    for (const std::int32_t cell : named)
        for (const std::int32_t lower : g5r_cgm_boundary_cells(cell)) namedBoundary.insert(lower);
    g5r_IdList touching;
    for (const std::int32_t id : result) {
        bool touches = namedBoundary.count(id) != 0;
        for (const std::int32_t lower : g5r_cgm_boundary_cells(id))
            touches = touches || namedCells.count(lower) != 0 || namedBoundary.count(lower) != 0;
        if (touches) touching.push_back(id);
    }
    // When no id touches a neighbour, the shared parent stays the only criterion and all its
    // matches are returned.
    return touching.empty() ? result : touching;
}

// ---- reference texts ----

g5r_IdList g5r_resolve_feature_name(const std::u16string& name)
{
    const std::int32_t id = g5r_brep_parse_reference_name(Kit_string(name.c_str()));
    const g5r_IdList geometry = g5r_corresp_feature_first_geometry(id);
    if (geometry.empty()) return {};
    return g5r_cgm_descend_to_cell(geometry.front());
}

namespace {

// Cuts "n cell.letter.rest" into fields. "26 Face1.S.148.(E,1A,Pad).(E,2C)" gives n 26, letter
// "S", tag "148", location "(E,1A,Pad)" and neighbours "(E,2C)". For "V" and "I" the rest is a
// list of faces instead, from which the vertices or edges are derived.
g5r_IdList ResolveDotted(std::u16string text, std::int32_t& kind)
{
    const std::size_t blank = text.find(u' ');
    if (blank == npos) return {};
    std::int32_t n = 0;
    Kit_string(text.substr(0, blank).c_str()).ToInt(n);
    text = After(text, blank);
    std::u16string cell;
    std::u16string letter;
    if (!TakeDotted(text, cell) || !TakeDotted(text, letter)) return {};
    // Done before the letter is examined, so the untyped checks below see the new kind, and letter
    // "W" still replaces it.
    const char16_t cellKind = g5r_name_kind_letter(cell);
    if (cellKind == u'A') kind = g5r_kRefAxis;
    if (cellKind == u'X') kind = g5r_kRefCellPoint;
    // A text without "(" may still hold letter-encoded names. They must be decoded before the cuts
    // below, which expect parenthesised locations.
    if (text.find(u'(') == npos) text = g5r_parse_brep_name_path(text);
    if (letter == u"V") {
        if (g5r_ref_kind_is_untyped(kind)) kind = g5r_kRefVertex;
        return g5r_resolve_vertex_reference(n, text);
    }
    if (letter == u"I") {
        if (g5r_ref_kind_is_untyped(kind)) kind = g5r_kRefEdge;
        return g5r_resolve_edge_reference(n, text);
    }
    if (letter != u"S" && letter != u"W" && letter != u"B") return {};
    if (letter == u"W")
        kind = g5r_kRefWire;
    else if (g5r_ref_kind_is_untyped(kind))
        kind = g5r_kRefFace;
    std::u16string tag;
    // With no dot left, the whole rest is the tag, and both location and neighbours stay empty.
    if (!TakeDotted(text, tag)) {
        tag = text;
        text.clear();
    }
    std::u16string neighbours;
    // The location counts as such only when a dot closes it. In "148.(E,1A,Pad)" the group is
    // therefore read as neighbours and the location is empty, while "148.(E,1A,Pad)." gives the
    // location and no neighbours.
    if (const std::size_t dot = text.find(u'.'); dot != npos) {
        neighbours = After(text, dot);
        text = text.substr(0, dot);
    } else {
        neighbours = text;
        text.clear();
    }
    g5r_IdList result = g5r_resolve_brep_location(n, text, tag, kind == g5r_kRefWire ? 1 : 0);
    // A rest without a parenthesis names no neighbour, so the result is left unfiltered.
    if (!neighbours.empty() && neighbours.find(u'(') != npos)
        result = g5r_resolve_neighbour_groups(n, result, g5r_brep_split_groups(neighbours));
    return result;
}

}  // namespace

// Chooses the path by whether the text has a dot. An overlong text, or one with "CATSol" and no
// dot, returns empty before kind is touched. The other paths end in the conversion of vertices to
// points, which may set kind once more.
g5r_IdList g5r_resolve_reference_name(const std::u16string& text, std::int32_t& kind)
{
    if (text.size() > g5r_kReferenceTextMaxLength) return {};
    g5r_IdList result;
    if (text.empty()) {
        // nothing named
    } else if (text.find(u'.') == npos) {
        if (Contains(text, u"CATSol")) return {};
        // Replaces whatever kind the caller passed, even when the name then resolves to nothing.
        kind = g5r_kRefFace;
        result = g5r_resolve_feature_name(text);
    } else {
        result = ResolveDotted(text, kind);
    }
    return g5r_cells_vertices_to_points(result, kind);
}

g5r_IdList g5r_resolve_reference_name(const Kit_string& text, std::int32_t& kind)
{
    // A null buffer is treated as an empty text, because a std::u16string must not be built from a
    // null pointer with a length.
    const char16_t* wide = text.w_str();
    return g5r_resolve_reference_name(
        wide != nullptr ? std::u16string(wide, static_cast<std::size_t>(text.len()))
                        : std::u16string(),
        kind);
}
