// The shipped message file against the plug-in's code: every (section,
// number) that the sources under plugin/ look up must be in
// data/zendrix5.txt, read with the plug-in's own parser, and the index
// data/MESSAGES.md must list exactly the messages of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/shell/message_file.h"
#include "tests/support/test_paths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = rivu_source_dir();

// A file that cannot be opened gives an empty string and no error, so a missing message file shows
// up later as an empty table.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Text made up of blanks alone becomes empty. Carriage returns count as blanks because files are
// read in binary mode.
std::string Trim(std::string text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

// The source without its comments. String literals are kept with each
// escape sequence made one "_", character literals become 'c', so that
// every '"' left opens or closes a string.
std::string StripComments(const std::string& source)
{
    std::string out;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '"' || c == '\'') {
            std::string literal(1, c);
            // The backslash of an escape is dropped and a quote mark of either kind inside the
            // literal becomes _, so "a \" b" is kept as "a _ b". Without this, StringEnd would
            // stop at the inner quote.
            for (++i; i < source.size() && source[i] != c; ++i) {
                if (source[i] == '\\') ++i;
                literal += source[i] == '"' || source[i] == '\'' ? '_' : source[i];
            }
            out += c == '"' ? literal + '"' : std::string("'c'");
        } else if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            // The newline is kept so that Scan can still count lines past the comment.
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i);
            if (i == std::string::npos) break;
            // Steps onto the closing slash; the loop's own increment then passes it.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The end of the string literal that opens at text[open].
std::size_t StringEnd(const std::string& text, std::size_t open)
{
    // A plain search is enough because StripComments leaves no quote mark inside a literal. An
    // unclosed literal ends at the end of the text, which also ends the callers' loops.
    const std::size_t end = text.find('"', open + 1);
    return end == std::string::npos ? text.size() : end;
}

// Splits at the commas (or another separator) that are outside brackets
// and literals.
std::vector<std::string> SplitTopLevel(const std::string& text, char separator = ',')
{
    // Example: {2, 100}, {4, 101} gives two parts, since the inner commas are at depth 1.
    std::vector<std::string> parts;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = StringEnd(text, i);
            // A literal is copied whole, so a comma or bracket inside it neither splits nor
            // changes the depth.
            current += text.substr(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == separator && depth == 0) {
            parts.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    // Text after the last separator is a part if it is not blank, so a trailing comma adds nothing
    // and an empty argument list gives no parts. Blank parts between separators are kept.
    if (!Trim(current).empty()) parts.push_back(Trim(current));
    return parts;
}

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Decimal digits with an optional minus sign. A lone "-", a hexadecimal value or a suffix such as
// 12u is not a number here.
bool IsNumber(const std::string& text)
{
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// Colons are allowed so that qualified names such as Form::kOk pass.
bool IsName(const std::string& text)
{
    return !text.empty() && !(text[0] >= '0' && text[0] <= '9') &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsWordChar(c) || c == ':'; });
}

// The second quote mark must be the last character, so two adjacent literals do not count as one.
bool IsStringLiteral(const std::string& text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           text.find('"', 1) == text.size() - 1;
}

// The name that ends text (after blanks are trimmed), or nothing.
std::string LastName(const std::string& text)
{
    // Used to take the declared name from a declaration's head: "constexpr const char* kSection"
    // gives kSection. Any other character after the name, such as a bracket, gives an empty
    // result.
    std::size_t end = text.size();
    while (end > 0 && !IsWordChar(text[end - 1])) {
        if (text[end - 1] != ' ' && text[end - 1] != '\n') return {};
        --end;
    }
    std::size_t start = end;
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    return text.substr(start, end - start);
}

// One source as the scanner sees it. Constants and table elements stay as source text and are
// worked out when a call needs them; a name defined twice in the file keeps the later constant.
struct SourceFile {
    std::string name;                                        // relative to the source folder
    std::string text;                                        // without comments
    std::map<std::string, std::string> constants;            // name -> literal
    std::map<std::string, std::vector<std::string>> tables;  // name -> elements
};

// Tables of message numbers that a call reaches through a variable: the
// call's expression in a file, and the table and field it takes its
// numbers from.
struct IndirectUse {
    std::string file;
    std::string expression;
    std::string table;
    // Counted from 0 within one element of the table.
    std::size_t field;
};
// File and expression must match the scanned source exactly, the expression after trimming and
// removal of outer brackets. Renaming a variable at such a call therefore means changing its row
// here.
const IndirectUse kIndirectUses[] = {
    {"plugin/shell/settings_dialog.cpp", "page.caption", "kPages", 0},
    {"plugin/ui/catia_tree_ctrl.cpp", "message", "MenuMessage", 0},
    {"plugin/ui/settings_pages.cpp", "kReasonMessages[known]", "kReasonMessages", 0},
};

// One message number that a call can look up; the section has no quotes and where reads
// "file:line".
struct Reference {
    std::string section;
    int number;
    std::string where;
};

// Finds the message numbers used in C++ sources by matching text, without a compiler. Work runs in
// one direction in the constructor: comments are stripped and definitions collected for every
// file, constants are pooled, and then calls are scanned. What a call can look up ends in
// References; a number that cannot be worked out ends in Unresolved, so that a gap is visible
// instead of silently shrinking the check.
class Scanner {
public:
    // Sources by their names relative to the source folder; constants come
    // from all of them, calls only from those under plugin/.
    explicit Scanner(const std::vector<std::pair<std::string, std::string>>& sources)
    {
        for (const auto& [name, text] : sources) {
            SourceFile file;
            file.name = name;
            file.text = StripComments(text);
            Collect(file);
            files_.push_back(std::move(file));
        }
        // Pooling waits until every file is collected, since a call may use a constant from a file
        // later in the list. Distinct values of one name are all kept, which lets Constant notice
        // a disagreement.
        for (const SourceFile& file : files_) {
            for (const auto& [name, value] : file.constants) global_[name].insert(value);
        }
        for (const SourceFile& file : files_) {
            if (file.name.rfind("plugin/", 0) == 0) Scan(file);
        }
    }

    // The plug-in's sources, with the platform's for the constants of
    // boxes and dialogs.
    static std::vector<std::pair<std::string, std::string>> Tree()
    {
        std::vector<std::pair<std::string, std::string>> sources;
        for (const char* folder : {"plugin", "platform"}) {
            for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
                const std::string extension = entry.path().extension().string();
                if (extension != ".cpp" && extension != ".h") continue;
                // The generic form uses forward slashes, which both the "plugin/" prefix test and
                // the file names in kIndirectUses rely on.
                sources.emplace_back(fs::relative(entry.path(), kSourceDir).generic_string(),
                                     ReadText(entry.path()));
            }
        }
        return sources;
    }

    const std::vector<Reference>& References() const { return references_; }
    const std::vector<std::string>& Unresolved() const { return unresolved_; }

private:
    // Named constants ("constexpr ... kName = 12;" or a text) and tables
    // ("constexpr Type kName[] = {...};").
    static void Collect(SourceFile& file)
    {
        const std::string& text = file.text;
        for (std::size_t at = text.find("constexpr"); at != std::string::npos;
             at = text.find("constexpr", at + 1)) {
            // Stopping at a bracket too makes functions drop out: "constexpr int F(" has no equals
            // sign before the stop. An initialiser that calls something stops at its "(" and
            // matches neither branch below.
            const std::size_t end = text.find_first_of(";{(", at);
            if (end == std::string::npos) return;
            const std::string statement = text.substr(at, end - at);
            const std::size_t equals = statement.find('=');
            if (equals == std::string::npos) continue;
            const std::string head = Trim(statement.substr(0, equals));
            if (text[end] == ';') {
                const std::string value = Trim(statement.substr(equals + 1));
                // Only a plain number or a single literal is recorded; a constant defined by an
                // expression stays unknown.
                if (IsNumber(value) || IsStringLiteral(value))
                    file.constants[LastName(head)] = value;
            } else if (text[end] == '{' && Trim(statement.substr(equals + 1)).empty() &&
                       head.size() > 2 && head.compare(head.size() - 2, 2, "[]") == 0) {
                const std::size_t close = MatchingClose(text, end);
                // For "constexpr int kTexts[] = {Form::kOk, 3};" the table kTexts gets the two
                // elements "Form::kOk" and "3".
                file.tables[LastName(Trim(head.substr(0, head.size() - 2)))] =
                    SplitTopLevel(text.substr(end + 1, close - end - 1));
            }
        }
        // Enumerations ("enum Name { kA = 1, ... };") are tables of their
        // members' values.
        for (std::size_t at = text.find("enum "); at != std::string::npos;
             at = text.find("enum ", at + 1)) {
            const std::size_t open = text.find_first_of(";{", at);
            // A declaration without a body ends at ";" and is skipped.
            if (open == std::string::npos || text[open] != '{') continue;
            const std::string name = LastName(Trim(text.substr(at + 5, open - at - 5)));
            if (name.empty()) continue;
            std::vector<std::string> values;
            for (const std::string& member :
                 SplitTopLevel(text.substr(open + 1, MatchingClose(text, open) - open - 1))) {
                const std::size_t equals = member.find('=');
                // Members without a written value are left out of the table, so only explicit
                // values are seen.
                if (equals != std::string::npos) values.push_back(Trim(member.substr(equals + 1)));
            }
            file.tables[name] = values;
        }
    }

    // The position of the bracket that closes the one at open.
    static std::size_t MatchingClose(const std::string& text, std::size_t open)
    {
        // One depth counter serves all three kinds of bracket, which is enough for balanced code.
        // Without a closing bracket the result is the text's length, so callers take everything to
        // the end.
        int depth = 0;
        for (std::size_t i = open; i < text.size(); ++i) {
            if (text[i] == '"') {
                i = StringEnd(text, i);
                continue;
            }
            if (text[i] == '(' || text[i] == '{' || text[i] == '[') ++depth;
            if (text[i] == ')' || text[i] == '}' || text[i] == ']') {
                if (--depth == 0) return i;
            }
        }
        return text.size();
    }

    // A constant by name: "Class::kName" inside that class's body, a plain
    // name in the file, else the one value every file agrees on.
    std::optional<std::string> Constant(const SourceFile& file, std::string name) const
    {
        // For rivu::ui::IDOK the scope is "ui". No class has that name, so the search goes on with
        // plain IDOK in the file and then in the pool.
        const std::size_t colon = name.rfind("::");
        if (colon != std::string::npos) {
            const std::string scope = LastName(name.substr(0, colon));
            name = name.substr(colon + 2);
            if (const auto member = Member(scope, name)) return member;
        }
        if (const auto found = file.constants.find(name); found != file.constants.end()) {
            return found->second;
        }
        const auto global = global_.find(name);
        // Two files giving the name different values make it unknown, as picking one could check
        // the wrong message.
        if (global != global_.end() && global->second.size() == 1) return *global->second.begin();
        return std::nullopt;
    }

    // Collects the constants again from the class body alone. The file's map has one value per
    // name, so with kOk = 7 in Form and kOk = 9 in Other it could not tell Form::kOk from
    // Other::kOk.
    std::optional<std::string> Member(const std::string& scope, const std::string& name) const
    {
        for (const SourceFile& file : files_) {
            for (const char* keyword : {"class ", "struct "}) {
                const std::size_t at = file.text.find(keyword + scope);
                if (at == std::string::npos) continue;
                const std::size_t open = file.text.find('{', at);
                if (open == std::string::npos) continue;
                SourceFile body;
                body.text = file.text.substr(open + 1, MatchingClose(file.text, open) - open - 1);
                Collect(body);
                if (const auto found = body.constants.find(name); found != body.constants.end()) {
                    return found->second;
                }
            }
        }
        return std::nullopt;
    }

    // Accepts a literal or the name of a text constant and returns the text without quotes. A
    // parameter, or a constant holding a number, gives nothing.
    std::optional<std::string> Section(const SourceFile& file, const std::string& expression) const
    {
        std::string text = expression;
        if (text.size() < 2 || text.front() != '"') {
            const std::optional<std::string> value = Constant(file, text);
            if (!value) return std::nullopt;
            text = *value;
        }
        if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
        return text.substr(1, text.size() - 2);
    }

    // Every value an expression of literals, constants, sums and choices
    // can take.
    std::optional<std::set<int>> Numbers(const SourceFile& file, std::string expression) const
    {
        expression = Trim(expression);
        // Brackets are removed only if the first one closes at the very end: (11) becomes 11, but
        // (1) + (2) stays whole.
        while (expression.size() > 2 && expression.front() == '(' &&
               MatchingClose(expression, 0) == expression.size() - 1) {
            expression = Trim(expression.substr(1, expression.size() - 2));
        }
        // Must come before the parsing below, which would reject expressions such as page.caption.
        for (const IndirectUse& use : kIndirectUses) {
            if (use.file == file.name && use.expression == expression) return Table(file, use);
        }
        // The choice is split before the sum because ?: binds more loosely than +: "on ? 1 : 2 +
        // 3" means {1, 5}. The condition is ignored and both branches count, since either number
        // may be looked up.
        const std::vector<std::string> choice = SplitTopLevel(expression, '?');
        if (choice.size() == 2) {
            const std::vector<std::string> branches = SplitTopLevel(choice[1], ':');
            // More than one colon outside brackets leaves the expression unknown instead of
            // guessing where the branches part.
            if (branches.size() != 2) return std::nullopt;
            auto a = Numbers(file, branches[0]);
            auto b = Numbers(file, branches[1]);
            if (!a || !b) return std::nullopt;
            a->insert(b->begin(), b->end());
            return a;
        }
        const std::vector<std::string> terms = SplitTopLevel(expression, '+');
        if (terms.size() > 1) {
            // Every combination is added up: 100 + (on ? 1 : 2) goes from {0} to {100} and then to
            // {101, 102}.
            std::set<int> sums = {0};
            for (const std::string& term : terms) {
                const auto values = Numbers(file, term);
                if (!values) return std::nullopt;
                std::set<int> next;
                for (const int sum : sums) {
                    for (const int value : *values) next.insert(sum + value);
                }
                sums = next;
            }
            return sums;
        }
        if (IsNumber(expression)) return std::set<int>{std::stoi(expression)};
        if (IsName(expression)) {
            const std::optional<std::string> value = Constant(file, expression);
            // The constant may be a text, so it is tested before the conversion.
            if (value && IsNumber(*value)) return std::set<int>{std::stoi(*value)};
        }
        return std::nullopt;
    }

    // Gathers one field from every element of a table. A single element that cannot be worked out
    // makes the whole table unknown, so its numbers are reported and not partly checked.
    std::optional<std::set<int>> Table(const SourceFile& file, const IndirectUse& use) const
    {
        const auto table = file.tables.find(use.table);
        if (table == file.tables.end()) return std::nullopt;
        std::set<int> values;
        for (const std::string& element : table->second) {
            std::string inner = element;
            // {2, 100} becomes the fields 2 and 100; an element without braces is its own field 0.
            if (inner.front() == '{') inner = inner.substr(1, inner.size() - 2);
            const std::vector<std::string> fields = SplitTopLevel(inner);
            if (use.field >= fields.size()) return std::nullopt;
            const auto value = Numbers(file, fields[use.field]);
            if (!value) return std::nullopt;
            values.insert(value->begin(), value->end());
        }
        return values;
    }

    // Offsets of a dialog's text table: plain numbers, or the first field
    // of {offset, control} pairs.
    std::optional<std::set<int>> Offsets(const SourceFile& file, const std::string& name) const
    {
        // Borrows Table by describing the array as an indirect use; the expression member plays no
        // part there.
        return Table(file, {file.name, name, name, 0});
    }

    // Records a reference for each number, or the expression's text as unresolved when there are
    // none to give.
    void Add(const std::string& section, const std::optional<std::set<int>>& numbers,
             const std::string& where, const std::string& expression)
    {
        if (!numbers) {
            unresolved_.push_back(where + ": " + expression);
            return;
        }
        for (const int number : *numbers) references_.push_back({section, number, where});
    }

    // Every "name(" outside literals is a call (or a declaration).
    void Scan(const SourceFile& file)
    {
        const std::string& text = file.text;
        int line = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') ++line;
            if (text[i] == '"') {
                const std::size_t end = StringEnd(text, i);
                // Newlines inside a skipped literal still count, or the places reported after it
                // would be too low.
                line += static_cast<int>(std::count(text.begin() + static_cast<long>(i),
                                                    text.begin() + static_cast<long>(end), '\n'));
                i = end;
                continue;
            }
            // Goes on only at the first character of a word, so that "mc_GetMsg" is not also read
            // as "GetMsg".
            if (!IsWordChar(text[i]) || (i > 0 && IsWordChar(text[i - 1]))) continue;
            std::size_t end = i;
            while (end < text.size() && IsWordChar(text[end])) ++end;
            // Blanks and line breaks between the name and its bracket are allowed.
            std::size_t open = end;
            while (open < text.size() && (text[open] == ' ' || text[open] == '\n')) ++open;
            if (open < text.size() && text[open] == '(') {
                const std::size_t close = MatchingClose(text, open);
                ScanCall(file, text.substr(i, end - i),
                         SplitTopLevel(text.substr(open + 1, close - open - 1)),
                         file.name + ":" + std::to_string(line));
            }
            // Resumes right after the name and not after the closing bracket, so calls nested in
            // the arguments are scanned as well, and the newlines in between are counted.
            i = end - 1;
        }
    }

    // Decides from the callee's name and argument count which arguments are message numbers.
    void ScanCall(const SourceFile& file, const std::string& callee,
                  const std::vector<std::string>& args, const std::string& where)
    {
        const bool messages = callee == "mc_GetMsg" || callee == "mc_GetMsgText" ||
                              callee == "cat_FindMessage" || callee == "mc_MessageBox" ||
                              callee == "cat_MessageBoxLines";
        if (messages && args.size() >= 2) {
            // A call whose section is not known is a function passing its
            // own parameters on, or a declaration.
            const std::optional<std::string> section = Section(file, args[0]);
            if (!section) return;
            std::vector<std::string> numbers = {args[1]};
            if (callee == "mc_GetMsgText" && args.size() == 4) numbers = {args[3]};
            // Four arguments occur in two forms. In (section, buffer, size, number) the second is
            // no number, so the last is taken; in (section, number, text, tip) the second resolves
            // and is kept.
            if (callee == "mc_GetMsg" && args.size() == 4 && !Numbers(file, args[1])) {
                numbers = {args[3]};
            }
            // Caption and text are both messages.
            if (callee == "mc_MessageBox" && args.size() >= 3) numbers = {args[1], args[2]};
            // cat_MessageBoxLines(section, caption, {line, ...}, type)
            if (callee == "cat_MessageBoxLines" && args.size() == 4 && args[2].size() > 1 &&
                args[2].front() == '{') {
                numbers = SplitTopLevel(args[2].substr(1, args[2].size() - 2));
                // The caption joins the lines: caption 22 with {300, 23} checks 22, 300 and 23.
                numbers.insert(numbers.begin(), args[1]);
            }
            for (const std::string& number : numbers) {
                Add(*section, Numbers(file, number), where, number);
            }
            return;
        }
        // The base number is a message itself, and each offset added to it gives another: base 300
        // with offsets 2 and 4 yields 300, 302 and 304.
        if (callee == "cat_SetDialogTexts" && args.size() == 5) {
            const std::optional<std::string> section = Section(file, args[3]);
            if (!section) return;
            const auto base = Numbers(file, args[1]);
            const auto offsets = Offsets(file, args[2]);
            Add(*section, base, where, args[1]);
            if (!base || !offsets) {
                // Passing no numbers puts the table's name on the unresolved list.
                Add(*section, std::nullopt, where, args[2]);
                return;
            }
            std::set<int> texts;
            for (const int offset : *offsets) texts.insert(*base->begin() + offset);
            Add(*section, texts, where, args[2]);
            return;
        }
        // Any other call handed a section by name and message numbers, as
        // the tool library's error box is.
        if (args.size() >= 2 && args[0].size() > 2 && args[0].front() == '"') {
            const std::string section = args[0].substr(1, args[0].size() - 2);
            // Limited to the sections of the shipped file, as otherwise any call with a leading
            // text and a number would count as a lookup.
            if (section != "cat_rw5" && section != "readv4" && section != "readv5") return;
            for (std::size_t i = 1; i < args.size(); ++i) {
                // Only literal numbers are taken here; other arguments may be anything, so they
                // are not reported as unresolved.
                if (IsNumber(args[i])) Add(section, Numbers(file, args[i]), where, args[i]);
            }
        }
    }

    std::vector<SourceFile> files_;
    // Constant name to the distinct values it has across all files.
    std::map<std::string, std::set<std::string>> global_;
    std::vector<Reference> references_;
    std::vector<std::string> unresolved_;
};

// Parses the message file and scans the source tree once for the whole suite, since both are slow
// to repeat and the tests only read them.
class MessageCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        table_ = new MessageTable;
        // Problems are stored here and not asserted, so that the first test reports them.
        table_->Parse(ReadText(kSourceDir / "data/zendrix5.txt"), &problems_);
        scanner_ = new Scanner(Scanner::Tree());
    }
    static void TearDownTestSuite()
    {
        delete scanner_;
        delete table_;
    }

    static bool Has(const std::string& section, int number)
    {
        std::string_view text;
        return table_->Find(section, number, text);
    }
    static std::string Text(const std::string& section, int number)
    {
        std::string_view text;
        table_->Find(section, number, text);
        return std::string(text);
    }

    static MessageTable* table_;
    static Scanner* scanner_;
    static std::vector<MessageFileProblem> problems_;
};

MessageTable* MessageCatalogue::table_ = nullptr;
Scanner* MessageCatalogue::scanner_ = nullptr;
std::vector<MessageFileProblem> MessageCatalogue::problems_;

TEST_F(MessageCatalogue, FileParsesCleanlyInAscendingOrder)
{
    EXPECT_TRUE(problems_.empty());
    std::set<std::string> names;
    for (const MessageSection& section : table_->Sections()) {
        // insert reports false for a name already present, which is how a repeated section is
        // caught.
        EXPECT_TRUE(names.insert(section.name).second) << "section twice: " << section.name;
        for (std::size_t i = 1; i < section.messages.size(); ++i) {
            // Strictly less, so a number given twice in a section fails as well as one out of
            // order.
            EXPECT_LT(section.messages[i - 1].number, section.messages[i].number)
                << section.name << " " << section.messages[i].number;
        }
    }
    // The same three names are listed in ScanCall; a new section has to be added in both places.
    EXPECT_EQ(names, (std::set<std::string>{"cat_rw5", "readv4", "readv5"}));
}

// Guards the scan itself: if it stopped recognising calls, the check of every used message would
// pass with nothing to look at.
TEST_F(MessageCatalogue, ScannerFindsTheKnownUses)
{
    EXPECT_TRUE(scanner_->Unresolved().empty())
        << "message numbers the scan cannot work out (add their table to kIndirectUses): "
        << ::testing::PrintToString(scanner_->Unresolved());
    std::set<std::pair<std::string, int>> found;
    for (const Reference& reference : scanner_->References()) {
        found.insert({reference.section, reference.number});
    }
    const std::pair<std::string, int> known[] = {
        {"cat_rw5", 10},   {"cat_rw5", 50},    {"cat_rw5", 51},    {"cat_rw5", 52},
        {"cat_rw5", 108},  {"cat_rw5", 2021},  {"cat_rw5", 4002},  {"cat_rw5", 6004},
        {"cat_rw5", 9210}, {"cat_rw5", 10206}, {"cat_rw5", 13100}, {"cat_rw5", 23000},
        {"readv4", 12200},
    };
    for (const auto& reference : known) {
        EXPECT_TRUE(found.count(reference)) << reference.first << " " << reference.second;
    }
    // A rough lower bound on distinct messages, beside the named samples above.
    EXPECT_GT(found.size(), 50u);
}

// Runs the scanner on small made-up sources, one statement for each form it must understand, so it
// does not depend on the real tree.
TEST(MessageScanner, ReadsTheFormsOfTheCode)
{
    // Points worth noting: Form::kOk must give 7 although Other also has a kOk, IDOK comes from a
    // file that is not scanned for calls, and the quote marks in the Log line must not hide the
    // lookup of 13 after it.
    const Scanner scanner({
        {"platform/ui/ids.h", "constexpr int IDOK = 1;"},
        {"plugin/ui/form.h",
         "class Form { static constexpr int kOk = 7; };\n"
         "class Other { static constexpr int kOk = 9; };"},
        {"plugin/ui/form.cpp",
         "constexpr const char* kSection = \"sec\"; // \"other\" in a comment\n"
         "constexpr int kBase = 300;\n"
         "constexpr int kTexts[] = {Form::kOk, rivu::ui::IDOK};\n"
         "constexpr DialogTextEntry kPairs[] = {{2, 100}, {4, 101}};\n"
         "void F() {\n"
         "  mc_GetMsg(kSection, on ? 10 : (11));\n"
         "  mc_GetMsg(\"sec\", buffer, sizeof buffer, kBase + 5);\n"
         "  mc_GetMsg(kSection, 12, text, tip);\n"
         "  mc_MessageBox(kSection, 20, 21, MB_OK, {name});\n"
         "  cat_MessageBoxLines(kSection, 22, {kBase, 23}, MB_OK);\n"
         "  cat_SetDialogTexts(*this, 400, kTexts, kSection, nullptr);\n"
         "  cat_SetDialogTexts(*this, kBase, kPairs, \"sec\", nullptr);\n"
         "  box(\"readv4\", 30, 31);\n"
         "  mc_GetMsg(\"sec\", number);\n"
         "  mc_GetMsg(section, 99);\n"
         "  Log(\"a \\\" quote ( \", '\"');\n"
         "  mc_GetMsg(\"sec\", 13);\n"
         "}\n"},
    });
    std::set<std::pair<std::string, int>> found;
    for (const Reference& reference : scanner.References()) {
        found.insert({reference.section, reference.number});
    }
    const std::set<std::pair<std::string, int>> expected = {
        {"sec", 10},  {"sec", 11},  {"sec", 305},   {"sec", 12},    {"sec", 20},  {"sec", 21},
        {"sec", 22},  {"sec", 23},  {"sec", 400},   {"sec", 407},   {"sec", 401}, {"sec", 300},
        {"sec", 302}, {"sec", 304}, {"readv4", 30}, {"readv4", 31}, {"sec", 13},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(scanner.Unresolved(), std::vector<std::string>{"plugin/ui/form.cpp:14: number"});
}

TEST_F(MessageCatalogue, EveryMessageTheCodeUsesIsInTheFile)
{
    for (const Reference& reference : scanner_->References()) {
        EXPECT_TRUE(Has(reference.section, reference.number))
            << reference.where << ": " << reference.section << " " << reference.number;
    }
}

TEST_F(MessageCatalogue, JoinedTextsGoOnToMessagesThatExist)
{
    for (const MessageSection& section : table_->Sections()) {
        for (const MessageEntry& message : section.messages) {
            // A text ending in ">" continues in the next number, so 12 ending that way needs a 13
            // in the same section.
            if (!message.text.empty() && message.text.back() == '>') {
                EXPECT_TRUE(Has(section.name, message.number + 1))
                    << section.name << " " << message.number << " joins a missing message";
            }
        }
    }
}

TEST_F(MessageCatalogue, IndexListsExactlyTheMessagesOfTheFile)
{
    std::set<std::pair<std::string, int>> indexed;
    // Rows "| section | number | ...".
    std::istringstream lines(ReadText(kSourceDir / "data/MESSAGES.md"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the section the first cell and the number the second.
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
        // Heading and ruler rows have no number in the second cell and are passed over.
        if (cells.size() < 2 || !IsNumber(cells[1])) continue;
        // A message listed twice in the index fails here, since the set comparison below could not
        // show it.
        EXPECT_TRUE(indexed.insert({cells[0], std::stoi(cells[1])}).second) << line;
    }
    std::set<std::pair<std::string, int>> in_file;
    for (const MessageSection& section : table_->Sections()) {
        for (const MessageEntry& message : section.messages) {
            in_file.insert({section.name, message.number});
        }
    }
    // Equality works both ways: it catches a message missing from the index and an index row
    // without a message.
    EXPECT_EQ(indexed, in_file);
}

TEST_F(MessageCatalogue, HelpEntryNamesTheShippedHelpFile)
{
    const std::string help = Text("cat_rw5", 10);
    EXPECT_EQ(help, "chooks/zendrix5_help.html");
    // Only the file name is looked up under data; the folder part belongs to the path in the
    // message.
    EXPECT_TRUE(fs::is_regular_file(kSourceDir / "data" / fs::path(help).filename()));
}

}  // namespace
