// What a spec reader reports about records it could not read exactly: one
// kind per problem, the offset where the record starts and a message. The
// reader goes on after each; the counts say how a stream fared as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class g5r_SpecDiagKind : int {
    BlockReadError,        // a Part 1 block could not be decoded
    BlockShort,            // a Part 1 block ended before its section end
    BlockOverrun,          // a Part 1 block read past its section end
    DataClassUnknown,      // a data attribute named a class with no layout
    DataAttributeLeftOut,  // a data attribute did not read; the block read on after it
    StringTableInexact,    // the string table did not fill its section exactly
    BadSectionLength,      // a section length outside the stream
    RecordReadError,       // a Part 2 record could not be decoded
    RecordShort,           // a Part 2 record ended before its section end
    RecordOverrun,         // a Part 2 record read past its section end
    Part3ReadError,        // Part 3 stopped at a record it could not decode
    Count
};

const char* g5r_spec_diag_name(g5r_SpecDiagKind kind);

struct g5r_SpecDiagnostic {
    g5r_SpecDiagKind kind;
    std::int64_t offset;
    std::string message;
};

class g5r_SpecDiagnostics {
public:
    // Keeps the first kKept messages; counts all.
    static constexpr std::size_t kKept = 256;

    void Report(g5r_SpecDiagKind kind, std::int64_t offset, std::string message);
    int Count(g5r_SpecDiagKind kind) const { return counts_[static_cast<int>(kind)]; }
    int Total() const;
    const std::vector<g5r_SpecDiagnostic>& Kept() const { return kept_; }

private:
    std::array<int, static_cast<int>(g5r_SpecDiagKind::Count)> counts_{};
    std::vector<g5r_SpecDiagnostic> kept_;
};

// How the body of a stream read: records framed by a section, and those
// that ended exactly at their section end.
struct g5r_SpecReadStats {
    int blocks = 0;
    int blocksExact = 0;
    int records = 0;
    int recordsExact = 0;
};
