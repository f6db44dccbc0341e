/*
 * Turns each writer call into one tab-separated line of text. A JournalLine starts with the
 * function name, its chained argument methods append one field apiece, and result() adds the last
 * field and pushes the line into the process-wide state. A line on which result() is not called
 * leaves no trace in the journal. journal_text() later joins the stored lines in call order.
 */
#include "platform/v4plugin/v4s_journal.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/v4plugin/v4s_file.h"
#include "platform/v4plugin/v4s_model.h"

namespace v4s {

namespace {

// Seventeen significant digits let a finite double be read back unchanged: 0.1 becomes
// 0.10000000000000001.
std::string Real(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string Word(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, bits);
    return buffer;
}

// The blank goes before each value but the first, so a count of 0 gives an empty string, which
// field() still writes as an empty field.
template <class T, class Format>
std::string Joined(const T* values, std::size_t count, Format format)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        out += format(values[i]);
    }
    return out;
}

}  // namespace

JournalLine::JournalLine(std::string_view function) : line_(function) {}

void JournalLine::field(const std::string& value)
{
    line_ += '\t';
    line_ += value;
}

JournalLine& JournalLine::integer(long long value)
{
    field(std::to_string(value));
    return *this;
}

JournalLine& JournalLine::real(double value)
{
    field(Real(value));
    return *this;
}

JournalLine& JournalLine::reals(const double* values, std::size_t count)
{
    // Null is tested before the count matters, so a null pointer with count 0 gives null and not
    // an empty field.
    if (values == nullptr) return null();
    field(Joined(values, count, Real));
    return *this;
}

JournalLine& JournalLine::words(const double* values, std::size_t count)
{
    if (values == nullptr) return null();
    field(Joined(values, count, Word));
    return *this;
}

JournalLine& JournalLine::integers(const int* values, std::size_t count)
{
    if (values == nullptr) return null();
    field(Joined(values, count, [](int v) { return std::to_string(v); }));
    return *this;
}

JournalLine& JournalLine::shorts(const std::int16_t* values, std::size_t count)
{
    if (values == nullptr) return null();
    field(Joined(values, count, [](std::int16_t v) { return std::to_string(v); }));
    return *this;
}

JournalLine& JournalLine::text(const char* value)
{
    if (value == nullptr) return null();
    // Escaping comes first, so a tab or newline inside the text cannot split the record.
    std::string escaped = escape_text(value);
    // The text "null" is not a null pointer.
    if (escaped == "null") escaped = "%6Eull";
    field(escaped);
    return *this;
}

JournalLine& JournalLine::null()
{
    field("null");
    return *this;
}

int JournalLine::result(int value)
{
    field("=" + std::to_string(value));
    state().journal.push_back(line_);
    return value;
}

std::string journal_text()
{
    std::string text;
    for (const std::string& line : state().journal) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string journal_path(const std::string& model_path) { return model_path + ".journal"; }

}  // namespace v4s
