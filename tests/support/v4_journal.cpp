/*
 * Turns journal text into calls: lines are split at tabs, the first field is the function, the
 * last is "=" and the result, and those between stay raw text. Arguments are converted only when a
 * typed reader asks for them. So a broken line is reported in V4Journal::error, while an argument
 * of the wrong form throws at the reader.
 */
#include "tests/support/v4_journal.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/v4plugin/v4s_file.h"

namespace rivu::test {

namespace {

// Empty parts are kept, so an empty argument still holds its index: "a\t\tb" gives three parts,
// and empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

long long ToInteger(const std::string& token)
{
    char* end = nullptr;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" is caught by end falling short.
    // An empty token needs its own test, as end then equals the token's end.
    if (token.empty() || end != token.c_str() + token.size()) {
        throw std::runtime_error("journal: '" + token + "' is no integer");
    }
    return value;
}

double ToReal(const std::string& token)
{
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (token.empty() || end != token.c_str() + token.size()) {
        throw std::runtime_error("journal: '" + token + "' is no real");
    }
    return value;
}

// A word is the 16 hex digits of a double's bits, which carry the exact value without decimal
// rounding: 3ff0000000000000 is 1.0.
double ToWord(const std::string& token)
{
    if (token.size() != 16) throw std::runtime_error("journal: '" + token + "' is no word");
    char* end = nullptr;
    const unsigned long long bits = std::strtoull(token.c_str(), &end, 16);
    if (end != token.c_str() + token.size()) {
        throw std::runtime_error("journal: '" + token + "' is no word");
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class T, class Convert>
std::vector<T> List(const std::string& field, Convert convert)
{
    std::vector<T> values;
    // Without this an empty field would split into one empty token and the converter would throw
    // instead of giving an empty list.
    if (field.empty()) return values;
    for (const std::string& token : Split(field, ' ')) values.push_back(convert(token));
    return values;
}

}  // namespace

// All typed readers fetch their field here, so an index past the end throws rather than reading
// outside args.
static const std::string& Arg(const V4JournalCall& call, std::size_t i)
{
    if (i >= call.args.size()) {
        throw std::runtime_error("journal: " + call.function + " has no argument " +
                                 std::to_string(i));
    }
    return call.args[i];
}

long long V4JournalCall::integer(std::size_t i) const { return ToInteger(Arg(*this, i)); }

double V4JournalCall::real(std::size_t i) const { return ToReal(Arg(*this, i)); }

std::vector<double> V4JournalCall::reals(std::size_t i) const
{
    return List<double>(Arg(*this, i), ToReal);
}

std::vector<double> V4JournalCall::words(std::size_t i) const
{
    return List<double>(Arg(*this, i), ToWord);
}

std::vector<int> V4JournalCall::integers(std::size_t i) const
{
    return List<int>(Arg(*this, i),
                     [](const std::string& t) { return static_cast<int>(ToInteger(t)); });
}

std::string V4JournalCall::text(std::size_t i) const
{
    const std::optional<std::string> text = v4s::unescape_text(Arg(*this, i));
    if (!text) throw std::runtime_error("journal: '" + Arg(*this, i) + "' is no text");
    return *text;
}

// Compares the raw field, before any unescaping.
bool V4JournalCall::is_null(std::size_t i) const { return Arg(*this, i) == "null"; }

std::vector<V4JournalCall> V4Journal::of(std::string_view function) const
{
    std::vector<V4JournalCall> found;
    for (const V4JournalCall& call : calls) {
        // Calls are copied, so the result stays valid without the journal.
        if (call.function == function) found.push_back(call);
    }
    return found;
}

std::vector<std::string> V4Journal::functions() const
{
    std::vector<std::string> names;
    for (const V4JournalCall& call : calls) names.push_back(call.function);
    return names;
}

V4Journal parse_v4_journal(std::string_view text)
{
    V4Journal journal;
    std::size_t number = 0;
    for (const std::string& line : Split(text, '\n')) {
        // Blank lines count too, so the number in an error matches the line in the file.
        ++number;
        // Text ending in a newline gives an empty last part, which is no error.
        if (line.empty()) continue;
        std::vector<std::string> fields = Split(line, '\t');
        // A line needs at least a name and a result: "f\ta\t=0" gives function f, one argument a
        // and result 0.
        if (fields.size() < 2 || fields.back().empty() || fields.back()[0] != '=') {
            // Calls read before the bad line stay in the journal, so test ok() before relying on
            // calls.
            journal.error = "line " + std::to_string(number) + ": no result field";
            return journal;
        }
        V4JournalCall call;
        call.function = fields.front();
        try {
            call.result = static_cast<int>(ToInteger(fields.back().substr(1)));
        } catch (const std::exception& e) {
            journal.error = "line " + std::to_string(number) + ": " + e.what();
            return journal;
        }
        call.args.assign(fields.begin() + 1, fields.end() - 1);
        journal.calls.push_back(std::move(call));
    }
    return journal;
}

V4Journal read_v4_journal(const std::string& model_path)
{
    // Binary mode keeps the bytes as written, with no newline translation.
    std::ifstream in(model_path + ".journal", std::ios::binary);
    if (!in) {
        V4Journal journal;
        journal.error = model_path + ".journal cannot be opened";
        return journal;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_v4_journal(text.str());
}

}  // namespace rivu::test
