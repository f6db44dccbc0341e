// The journal of the stand-in's writers: every wr* call, its arguments and
// its result, one line per call, kept with the model being written
// (state().journal, emptied by wrinimd2) and saved by wrV4mdl beside the
// model file as NAME.model.journal.
//
// Line format (fields separated by one TAB, the line ended by '\n'):
//
//   FUNCTION <TAB> ARG1 <TAB> ... <TAB> ARGn <TAB> =RESULT
//
// One field per argument of the call, in call order:
//   integer        decimal                         5   -3
//   real           shortest exact form ("%.17g")   0.5   25.4
//   reals          the values as reals, separated by one blank ("" when none)
//   words          a record whose doubles carry 16-bit counts: each double
//                  as its 16 hex digits (bits of the IEEE value), separated
//                  by one blank
//   integers       decimal values separated by one blank
//   text           escaped as the model file escapes texts ("-" when empty)
//   null pointer   null
// The last field is '=' and the result of the call.
//
// A writer records its call once, after it has done its work (or refused):
//
//   return v4s::JournalLine("wrln3D").integer(workspace).reals(line, 8).result(id);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace v4s {

class JournalLine {
public:
    explicit JournalLine(std::string_view function);

    JournalLine& integer(long long value);
    JournalLine& real(double value);
    // count doubles; a null pointer is written as null.
    JournalLine& reals(const double* values, std::size_t count);
    JournalLine& words(const double* values, std::size_t count);
    JournalLine& integers(const int* values, std::size_t count);
    JournalLine& shorts(const std::int16_t* values, std::size_t count);
    // A null text is written as null.
    JournalLine& text(const char* value);
    JournalLine& null();

    // Appends the line with the result to the journal; returns the result.
    int result(int value);

private:
    void field(const std::string& value);

    std::string line_;
};

// The journal's text (one line per call) and where wrV4mdl puts it.
std::string journal_text();
std::string journal_path(const std::string& model_path);

}  // namespace v4s
