/*
 * Reads and writes a line-based text form of CAD-like models, where each line is one record of
 * blank-separated tokens with strings percent-escaped so they stay a single token. Reading goes
 * from file to text to a Parser, which fills one model at a time up to its "end" record and then
 * resolves references between records and builds the walk lists. Parse failures travel as
 * exceptions inside the parser and come out as the error string of a ReadResult. Writing puts an
 * entity's record ahead of the records that belong to it, because the parser attaches those to the
 * latest entity.
 */
#include "platform/v4plugin/v4s_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace v4s {

namespace {

constexpr std::size_t kMaxNameLength = 80;  // a slot of the model list
// Inclusive upper bound: layers 0 to 254 are accepted, both in "layer" records and in the layer
// field of an entity.
constexpr int kMaxLayer = 254;
constexpr int kMaxColourIndex = 255;

// Picks the bytes that would break a token or a line (controls, space, DEL) and '%' itself, which
// starts an escape. Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

// Accepts both cases, although escape_text writes capitals only. The result -1 marks a character
// that is no hex digit and must be tested before the value is used.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Declared ahead because FormatRaw, defined first, hands every finite value on to it.
std::string FormatDouble(double value);

// A value of a block or a named array that is no number (the bytes of
// packed short counts can make one) is kept as its bits: '#' and 16 hex
// digits.
std::string FormatRaw(double value)
{
    if (std::isfinite(value)) return FormatDouble(value);
    std::uint64_t bits = 0;
    // Copying the bytes keeps sign and payload exactly, which a numeric conversion would not.
    // Infinity, for example, becomes "#7ff0000000000000": 17 characters, the length that
    // Parser::Raw insists on.
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "#%016llx", static_cast<unsigned long long>(bits));
    return buffer;
}

std::string FormatDouble(double value)
{
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that from_chars reads back to the same
    // double, whatever the locale. It writes no terminating zero, so the string is built from the
    // end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The tokens are views into the line, not copies, so they hold only as long as the text behind it.
// Runs of blanks count as one separator, and a blank line gives an empty vector; callers must test
// for that before they look at the first token.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

// The parser of one file: a line cursor and the model being filled. Every
// failure throws a message that names the line.
class Parser {
public:
    // Keeps only a view: the caller's text must outlive the parser.
    explicit Parser(std::string_view text) : text_(text) {}

    // The header and the file kind must be the first two lines, with nothing between them. After
    // that, blank lines between models are skipped and each "model" record hands the cursor to
    // ReadModel, which returns it just past the matching "end".
    ModelFile Run()
    {
        std::string_view line;
        if (!NextLine(line) || line != kFileHeader) Fail("not a stand-in model file");
        if (!NextLine(line)) Fail("missing file kind");
        auto tokens = Tokens(line);
        if (tokens.size() != 2 || tokens[0] != "file") Fail("missing file kind");
        ModelFile file;
        if (tokens[1] == "session") {
            file.session = true;
        } else if (tokens[1] != "model") {
            Fail("unknown file kind");
        }
        while (NextLine(line)) {
            tokens = Tokens(line);
            if (tokens.empty()) continue;
            if (tokens[0] != "model") Fail("record outside a model");
            if (tokens.size() != 2) Fail("bad model record");
            if (file.models.size() >= kMaxModels) Fail("too many models");
            file.models.push_back(ReadModel(Name(tokens[1])));
        }
        if (file.models.empty()) Fail("no model");
        // A session may hold several models, a plain model file exactly one. The check waits until
        // the whole text is read, so the error carries the last line number.
        if (!file.session && file.models.size() != 1) Fail("a model file holds one model");
        return file;
    }

private:
    // Being noreturn lets callers use a pointer or an optional right after the check that calls
    // it, and lets ReadModel end without a return value.
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw std::runtime_error("line " + std::to_string(line_number_) + ": " + why);
    }

    // Moves the cursor one line on and returns false at the end of the text, leaving the argument
    // as it was. Both "\n" and "\r\n" endings are taken, and the last line needs no newline.
    bool NextLine(std::string_view& line)
    {
        if (pos_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        // May land one past the end of the text: for "a\nb" the second call sets it to 4 with a
        // size of 3. That is why the test at the top uses >= and not ==.
        pos_ = end + 1;
        // Counted before the length check, so that a line that is too long is reported under its
        // own number.
        ++line_number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLineBytes) Fail("line too long");
        return true;
    }

    double Double(std::string_view token) const
    {
        double value = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        // The whole token must be used up, so "1.5x" fails. from_chars also reads "inf" and "nan",
        // hence the separate test for finite values. The message quotes at most 40 characters of
        // the token.
        if (result.ec != std::errc() || result.ptr != token.data() + token.size() ||
            !std::isfinite(value)) {
            Fail("bad number '" + std::string(token.substr(0, 40)) + "'");
        }
        return value;
    }

    // A value of a block or a named array: a number, or '#' and the 16 hex
    // digits of its bits.
    double Raw(std::string_view token) const
    {
        if (token.empty() || token[0] != '#') return Double(token);
        std::uint64_t bits = 0;
        const char* first = token.data() + 1;
        const char* last = token.data() + token.size();
        const auto result = std::from_chars(first, last, bits, 16);
        // The length is tested as well as the digits, because from_chars would be content with
        // fewer: "#7ff" parses but is refused. Bits of a finite number are accepted too, so
        // "#3ff0000000000000" gives 1.
        if (token.size() != 17 || result.ec != std::errc() || result.ptr != last) {
            Fail("bad bits '" + std::string(token.substr(0, 40)) + "'");
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    int Int(std::string_view token) const
    {
        int value = 0;
        const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
        if (result.ec != std::errc() || result.ptr != token.data() + token.size()) {
            Fail("bad integer '" + std::string(token.substr(0, 40)) + "'");
        }
        return value;
    }

    // Keeping ids above 0 leaves 0 free to mean "none": no set, no detail workspace, no entity
    // read yet.
    int Id(std::string_view token) const
    {
        const int id = Int(token);
        if (id <= 0) Fail("ids are greater than 0");
        return id;
    }

    std::string Text(std::string_view token) const
    {
        auto text = unescape_text(token);
        if (!text) Fail("bad text");
        return *text;
    }

    // The limit applies to the bytes after unescaping, so an escaped name may take more room on
    // its line. The token "-" stands for the empty string and is refused here.
    std::string Name(std::string_view token) const
    {
        std::string name = Text(token);
        if (name.empty() || name.size() > kMaxNameLength) Fail("bad name length");
        return name;
    }

    // COUNT V1 .. Vn from tokens[first]: checks the count against the
    // tokens there are.
    std::size_t Count(const std::vector<std::string_view>& tokens, std::size_t first) const
    {
        if (tokens.size() <= first) Fail("missing count");
        const int count = Int(tokens[first]);
        // The negative test comes first, as the cast would turn -1 into a huge number.
        if (count < 0 || static_cast<std::size_t>(count) > kMaxCount) Fail("bad count");
        // The tokens left after the count must match it exactly. For "ints n 3 7 8 9" first is 2
        // and there are 6 tokens, so 6 - 2 - 1 = 3 fits. Callers can then reserve and index by the
        // count without further checks.
        if (tokens.size() - first - 1 != static_cast<std::size_t>(count)) {
            Fail("count does not match the values");
        }
        return static_cast<std::size_t>(count);
    }

    std::vector<double> Doubles(const std::vector<std::string_view>& tokens, std::size_t first)
    {
        const std::size_t count = Count(tokens, first);
        std::vector<double> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) values.push_back(Raw(tokens[first + 1 + i]));
        return values;
    }

    // n includes the record word itself, so a "unit" record has n = 2 and the message speaks of 1
    // value.
    void Arity(const std::vector<std::string_view>& tokens, std::size_t n) const
    {
        if (tokens.size() != n) {
            Fail("record '" + std::string(tokens[0]) + "' needs " + std::to_string(n - 1) +
                 " values");
        }
    }

    // Workspaces, sets and entities of a model share one id space, so a set may not reuse the id
    // of an entity.
    void NewId(int id)
    {
        if (!ids_.insert(id).second) Fail("id " + std::to_string(id) + " used twice");
    }

    // Finds the entity that a following record belongs to. Before the first entity the remembered
    // id is 0, which Id never lets into a model, so the lookup finds nothing and the record is
    // refused.
    Entity& Last(Model& model, std::string_view record) const
    {
        Entity* entity = model.entity(last_entity_);
        if (entity == nullptr) Fail("'" + std::string(record) + "' before any entity");
        return *entity;
    }

    Model ReadModel(std::string name)
    {
        Model model;
        model.name = std::move(name);
        // State is kept per model: without this reset, models of a session could not use the same
        // ids, and a stray record could look for an entity of the previous model.
        ids_.clear();
        file_order_.clear();
        last_entity_ = 0;
        std::set<std::string> seen;  // one-off records
        std::string_view line;
        while (NextLine(line)) {
            const auto t = Tokens(line);
            if (t.empty()) continue;
            const std::string_view kind = t[0];
            if (kind == "end") {
                Arity(t, 1);
                // References are checked only here, so a record may name a workspace, set or
                // element that comes later in the model. Errors found by Check therefore carry the
                // line number of "end", not that of the record at fault.
                Check(model);
                return model;
            }
            if (kind == "unit" || kind == "tolerances" || kind == "comment") {
                if (!seen.insert(std::string(kind)).second) Fail("record given twice");
            }
            if (kind == "unit") {
                Arity(t, 2);
                model.unit = Double(t[1]);
                if (!(model.unit > 0)) Fail("the unit is greater than 0");
            } else if (kind == "tolerances") {
                Arity(t, 6);
                for (std::size_t i = 0; i < 5; ++i) model.tolerances[i] = Double(t[i + 1]);
            } else if (kind == "comment") {
                Arity(t, 2);
                model.comment = Text(t[1]);
            } else if (kind == "layer") {
                Arity(t, 3);
                const int layer = Int(t[1]);
                if (layer < 0 || layer > kMaxLayer) Fail("bad layer");
                // Any number other than 0 means visible, and a later record for the same layer
                // replaces the earlier one.
                model.layer_visible[layer] = Int(t[2]) != 0;
            } else if (kind == "colour") {
                Arity(t, 5);
                const int index = Int(t[1]);
                if (index < 0 || index > kMaxColourIndex) Fail("bad colour index");
                model.colours[index] = Colour{Double(t[2]), Double(t[3]), Double(t[4])};
            } else if (kind == "workspace") {
                Arity(t, 4);
                Workspace w;
                w.id = Id(t[1]);
                NewId(w.id);
                if (t[2] == "master") {
                    w.master = true;
                } else if (t[2] != "detail") {
                    Fail("a workspace is master or detail");
                }
                w.name = Text(t[3]);
                model.workspaces.push_back(std::move(w));
            } else if (kind == "set") {
                Arity(t, 4);
                Set s;
                s.id = Id(t[1]);
                NewId(s.id);
                // Only the range of the id is checked at this point; Check makes sure that the
                // workspace exists.
                s.workspace = Id(t[2]);
                s.name = Text(t[3]);
                model.sets.push_back(std::move(s));
            } else if (kind == "entity") {
                Arity(t, 11);
                Entity e;
                e.id = Id(t[1]);
                NewId(e.id);
                e.type = Int(t[2]);
                e.subtype = Int(t[3]);
                // Read with Int and not with Id, because 0 is valid here and means that the entity
                // is in no set.
                e.set = Int(t[4]);
                if (e.set < 0) Fail("bad set");
                e.workspace = Id(t[5]);
                e.show = Int(t[6]);
                e.colour = Int(t[7]);
                e.layer = Int(t[8]);
                if (e.layer < 0 || e.layer > kMaxLayer) Fail("bad layer");
                e.line_style = Int(t[9]);
                e.identifier = Text(t[10]);
                if (e.identifier.size() >= 81) Fail("identifier too long");
                // From here on block, doubles, ints, text, ditto, elements and text3d records go
                // to this entity, until the next "entity" record.
                last_entity_ = e.id;
                file_order_.push_back(e.id);
                // NewId has already refused a repeated id, so this insertion cannot meet an
                // existing key.
                model.entities.emplace(e.id, std::move(e));
            } else if (kind == "block") {
                Last(model, kind).block = Doubles(t, 1);
            } else if (kind == "doubles") {
                if (t.size() < 2) Fail("missing name");
                // The right side is evaluated first, so a bad count throws before an entry is made
                // under the name. A second record with the same name replaces the first.
                Last(model, kind).doubles[Text(t[1])] = Doubles(t, 2);
            } else if (kind == "ints") {
                if (t.size() < 2) Fail("missing name");
                Entity& e = Last(model, kind);
                const std::size_t count = Count(t, 2);
                std::vector<int> values;
                values.reserve(count);
                for (std::size_t i = 0; i < count; ++i) values.push_back(Int(t[3 + i]));
                e.ints[Text(t[1])] = std::move(values);
            } else if (kind == "text") {
                Arity(t, 3);
                Last(model, kind).texts[Text(t[1])] = Text(t[2]);
            } else if (kind == "ditto") {
                // 14 tokens: the record word, the detail workspace id, nine rotation values and
                // three translation values.
                Arity(t, 14);
                Entity& e = Last(model, kind);
                e.detail = Id(t[1]);
                // The rotation is stored row by row: i = 5 takes token 7 into row 1, column 2. The
                // writer puts the rows out in the same order.
                for (std::size_t i = 0; i < 9; ++i)
                    e.placement.rotation[i / 3][i % 3] = Double(t[2 + i]);
                for (std::size_t i = 0; i < 3; ++i) e.placement.translation[i] = Double(t[11 + i]);
            } else if (kind == "elements") {
                Entity& e = Last(model, kind);
                const std::size_t count = Count(t, 1);
                // A repeated "elements" record replaces the list, whereas "text3d" records add up.
                e.elements.clear();
                e.elements.reserve(count);
                for (std::size_t i = 0; i < count; ++i) e.elements.push_back(Id(t[2 + i]));
            } else if (kind == "text3d") {
                Arity(t, 7);
                Text3D text;
                text.text = Text(t[1]);
                for (std::size_t i = 0; i < 3; ++i) text.point[i] = Double(t[2 + i]);
                text.height = Double(t[5]);
                text.angle = Double(t[6]);
                Entity& e = Last(model, kind);
                if (e.texts3d.size() >= kMaxCount) Fail("too many texts");
                e.texts3d.push_back(std::move(text));
            } else {
                Fail("unknown record '" + std::string(kind.substr(0, 40)) + "'");
            }
        }
        // Reached when the text runs out before "end". A new "model" record inside an open model
        // fails earlier, as an unknown record.
        Fail("model without end");
    }

    // References between the records of a model, checked once it is whole;
    // the walk lists are filled here, in file order.
    void Check(Model& model) const
    {
        int masters = 0;
        for (const Workspace& w : model.workspaces) masters += w.master ? 1 : 0;
        if (masters != 1) Fail("a model has one master workspace");
        for (Set& s : model.sets) {
            Workspace* w = model.workspace(s.workspace);
            if (w == nullptr) Fail("set " + std::to_string(s.id) + " in no workspace");
            w->sets.push_back(s.id);
        }
        for (auto& [id, e] : model.entities) {
            (void)id;
            Workspace* w = model.workspace(e.workspace);
            if (w == nullptr) Fail("entity " + std::to_string(e.id) + " in no workspace");
            if (e.set != 0) {
                const Set* s = model.set(e.set);
                // An entity and its set must share a workspace; otherwise the set's walk list
                // would lead out of the workspace that holds the set.
                if (s == nullptr || s->workspace != e.workspace) {
                    Fail("entity " + std::to_string(e.id) + " in a set of another workspace");
                }
            }
            if (e.detail != 0) {
                const Workspace* detail = model.workspace(e.detail);
                // A ditto places a detail workspace, so pointing it at the master is an error just
                // like an unknown id.
                if (detail == nullptr || detail->master) {
                    Fail("ditto " + std::to_string(e.id) + " of no detail workspace");
                }
            }
            // A walk of the elements goes from one to the next by id: an
            // element listed twice would make it go round for ever.
            std::set<int> elements;
            for (int element : e.elements) {
                if (model.entity(element) == nullptr) {
                    Fail("element " + std::to_string(element) + " is no entity");
                }
                if (!elements.insert(element).second) {
                    Fail("element " + std::to_string(element) + " listed twice");
                }
            }
        }
        // Walk order is file order: the entities were kept by id, so order
        // them again by where their records stood.
        for (int id : file_order_) {
            const Entity& e = model.entities.at(id);
            // The pointers are used without a test because the loop above has failed already if a
            // workspace or set was missing. With records in the order 7, 3 the lists hold 7, 3 and
            // not the id order.
            model.workspace(e.workspace)->entities.push_back(id);
            if (e.set != 0) model.set(e.set)->entities.push_back(id);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_number_ = 0;
    // Ids used so far in the current model, across workspaces, sets and entities.
    std::set<int> ids_;
    // Id of the latest entity record of the model, or 0 before the first.
    int last_entity_ = 0;
    std::vector<int> file_order_;  // entity ids of the model, in file order
};

}  // namespace

// Turns any string into exactly one non-empty token. The empty string is written as "-", since an
// empty token would vanish when the line is split; a real "-" then has to become "%2D" to stay
// distinct.
std::string escape_text(std::string_view text)
{
    if (text.empty()) return "-";
    if (text == "-") return "%2D";
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative, pass the <= 0x20 test and be
        // escaped needlessly, with a negative index into the digit table.
        const auto c = static_cast<unsigned char>(ch);
        if (NeedsEscape(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reverses escape_text, and returns nullopt for a '%' without two hex digits after it. "%2D" gives
// 2 * 16 + 13 = 45, the '-' character.
std::optional<std::string> unescape_text(std::string_view token)
{
    if (token == "-") return std::string();
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            out += token[i];
            continue;
        }
        // Both digits must lie inside the token: "%4" has size 2, and 0 + 2 >= 2 refuses it.
        if (i + 2 >= token.size()) return std::nullopt;
        const int high = HexValue(token[i + 1]);
        const int low = HexValue(token[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return out;
}

ReadResult parse_model_file(std::string_view text)
{
    ReadResult result;
    if (text.size() > kMaxFileBytes) {
        result.error = "file too large";
        return result;
    }
    try {
        Parser parser(text);
        // Assigned only if Run returns, so after an error the result holds no half-read model.
        result.file = parser.Run();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

ReadResult read_model_file(const std::string& path)
{
    ReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open " + path;
        return result;
    }
    std::string text;
    char buffer[65536];
    // The last chunk is usually short, which makes read report failure although bytes arrived;
    // gcount keeps them. A file of 70000 bytes gives 65536, then 4464 with a failed read, then 0,
    // which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so reading stops soon after the limit is passed instead of
        // taking in the whole file first.
        if (text.size() > kMaxFileBytes) {
            result.error = "file too large";
            return result;
        }
    }
    return parse_model_file(text);
}

// Looks only at the start of the file, so true says nothing about whether the rest will parse.
bool has_file_header(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Two bytes more than the header, enough to see a "\r\n" after it. The string is then cut to
    // what was really read, so a shorter file fails the comparison.
    std::string line(kFileHeader.size() + 2, '\0');
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    if (line.compare(0, kFileHeader.size(), kFileHeader) != 0) return false;
    const std::string_view rest = std::string_view(line).substr(kFileHeader.size());
    // The header must be the whole first line: a longer line that merely begins with it is
    // refused.
    return rest.empty() || rest[0] == '\n' || rest.substr(0, 2) == "\r\n";
}

// Writes records in a form that parse_model_file reads, without checking the model against the
// parser's limits or references. Empty comments, blocks and element lists are left out, as is a
// ditto with detail 0.
std::string format_model_file(const ModelFile& file)
{
    std::ostringstream out;
    out << kFileHeader << '\n' << "file " << (file.session ? "session" : "model") << '\n';
    // Writes the count and then the values, the layout that Parser::Count expects. FormatRaw is
    // used because the matching reader, Raw, takes the '#' form; the other numbers are read by
    // Double, which does not.
    const auto doubles = [&out](const std::vector<double>& values) {
        out << values.size();
        for (const double v : values) out << ' ' << FormatRaw(v);
    };
    for (const Model& m : file.models) {
        out << "model " << escape_text(m.name) << '\n';
        out << "unit " << FormatDouble(m.unit) << '\n';
        out << "tolerances";
        for (const double t : m.tolerances) out << ' ' << FormatDouble(t);
        out << '\n';
        if (!m.comment.empty()) out << "comment " << escape_text(m.comment) << '\n';
        for (const auto& [layer, visible] : m.layer_visible) {
            out << "layer " << layer << ' ' << (visible ? 1 : 0) << '\n';
        }
        for (const auto& [index, c] : m.colours) {
            out << "colour " << index << ' ' << FormatDouble(c.red) << ' ' << FormatDouble(c.green)
                << ' ' << FormatDouble(c.blue) << '\n';
        }
        for (const Workspace& w : m.workspaces) {
            out << "workspace " << w.id << ' ' << (w.master ? "master" : "detail") << ' '
                << escape_text(w.name) << '\n';
        }
        for (const Set& s : m.sets) {
            out << "set " << s.id << ' ' << s.workspace << ' ' << escape_text(s.name) << '\n';
        }
        // Entities in walk order: workspace by workspace, as the walks give
        // them; then any the walk lists miss (a model built by hand).
        std::vector<int> order;
        std::set<int> done;
        for (const Workspace& w : m.workspaces) {
            for (int id : w.entities) {
                // Ids without an entity are dropped, which keeps the at() below from throwing, and
                // done stops an id in two lists from being written twice. Entities 5, 6, 7 in
                // workspaces 1, 2, 1 come out as 5, 7, 6: regrouped, but with the order inside
                // each workspace kept.
                if (m.entity(id) != nullptr && done.insert(id).second) order.push_back(id);
            }
        }
        for (const auto& [id, e] : m.entities) {
            (void)e;
            if (done.insert(id).second) order.push_back(id);
        }
        for (int id : order) {
            const Entity& e = m.entities.at(id);
            out << "entity " << e.id << ' ' << e.type << ' ' << e.subtype << ' ' << e.set << ' '
                << e.workspace << ' ' << e.show << ' ' << e.colour << ' ' << e.layer << ' '
                << e.line_style << ' ' << escape_text(e.identifier) << '\n';
            if (!e.block.empty()) {
                out << "block ";
                doubles(e.block);
                out << '\n';
            }
            for (const auto& [name, values] : e.doubles) {
                out << "doubles " << escape_text(name) << ' ';
                doubles(values);
                out << '\n';
            }
            for (const auto& [name, values] : e.ints) {
                out << "ints " << escape_text(name) << ' ' << values.size();
                for (const int v : values) out << ' ' << v;
                out << '\n';
            }
            for (const auto& [name, text] : e.texts) {
                out << "text " << escape_text(name) << ' ' << escape_text(text) << '\n';
            }
            if (e.detail != 0) {
                out << "ditto " << e.detail;
                for (const auto& row : e.placement.rotation) {
                    for (const double v : row) out << ' ' << FormatDouble(v);
                }
                for (const double v : e.placement.translation) out << ' ' << FormatDouble(v);
                out << '\n';
            }
            if (!e.elements.empty()) {
                out << "elements " << e.elements.size();
                for (const int element : e.elements) out << ' ' << element;
                out << '\n';
            }
            for (const Text3D& t : e.texts3d) {
                out << "text3d " << escape_text(t.text);
                for (const double v : t.point) out << ' ' << FormatDouble(v);
                out << ' ' << FormatDouble(t.height) << ' ' << FormatDouble(t.angle) << '\n';
            }
        }
        out << "end\n";
    }
    return out.str();
}

bool write_model_file(const std::string& path, const ModelFile& file)
{
    // Opening empties an existing file at once, so its old content is gone even if a later step
    // fails. Binary mode keeps the line ends as plain "\n" on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string text = format_model_file(file);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the test brings out errors of data still in the stream's buffer, which the
    // destructor would swallow.
    return static_cast<bool>(out.flush());
}

}  // namespace v4s
