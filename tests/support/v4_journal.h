// Reads back the journal the stand-in V4 plug-in's writers keep (format in
// platform/v4plugin/v4s_journal.h): one call per line, its fields and its
// result, with typed readers of the fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rivu::test {

struct V4JournalCall {
    std::string function;
    std::vector<std::string> args;  // one field per argument, as written
    int result = 0;

    // Typed readers of argument i; they throw std::runtime_error on a field
    // of another form or an index outside the arguments.
    long long integer(std::size_t i) const;
    double real(std::size_t i) const;
    std::vector<double> reals(std::size_t i) const;
    std::vector<double> words(std::size_t i) const;
    std::vector<int> integers(std::size_t i) const;
    std::string text(std::size_t i) const;
    bool is_null(std::size_t i) const;
};

struct V4Journal {
    std::vector<V4JournalCall> calls;
    std::string error;  // why the journal could not be read; empty when read

    bool ok() const { return error.empty(); }
    // The calls of one function, in order.
    std::vector<V4JournalCall> of(std::string_view function) const;
    // The function names in call order.
    std::vector<std::string> functions() const;
};

V4Journal parse_v4_journal(std::string_view text);
// Reads the journal a model file was saved with (path + ".journal").
V4Journal read_v4_journal(const std::string& model_path);

}  // namespace rivu::test
