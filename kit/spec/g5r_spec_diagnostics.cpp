/*
 * Turns a problem kind into a fixed phrase and gathers the reports made while a stream is read.
 * Report counts the problem under its kind and stores its message only while there is room, so
 * Total, which sums the counts, can exceed the number of stored messages.
 */
#include "kit/spec/g5r_spec_diagnostics.h"

const char* g5r_spec_diag_name(g5r_SpecDiagKind kind)
{
    switch (kind) {
        case g5r_SpecDiagKind::BlockReadError:
            return "block read error";
        case g5r_SpecDiagKind::BlockShort:
            return "block ends before its section end";
        case g5r_SpecDiagKind::BlockOverrun:
            return "block reads past its section end";
        case g5r_SpecDiagKind::DataClassUnknown:
            return "data attribute class without layout";
        case g5r_SpecDiagKind::DataAttributeLeftOut:
            return "data attribute left out";
        case g5r_SpecDiagKind::StringTableInexact:
            return "string table does not fill its section";
        case g5r_SpecDiagKind::BadSectionLength:
            return "section length outside the stream";
        case g5r_SpecDiagKind::RecordReadError:
            return "Part 2 record read error";
        case g5r_SpecDiagKind::RecordShort:
            return "Part 2 record ends before its section end";
        case g5r_SpecDiagKind::RecordOverrun:
            return "Part 2 record reads past its section end";
        case g5r_SpecDiagKind::Part3ReadError:
            return "Part 3 record read error";
        case g5r_SpecDiagKind::Count:
            break;
    }
    // Reached for Count itself and for a number cast from outside the enumeration, so a caller
    // gets printable text in either case.
    return "?";
}

void g5r_SpecDiagnostics::Report(g5r_SpecDiagKind kind, std::int64_t offset, std::string message)
{
    // The kind is used directly as the array index, so it must be below Count. After 300 reports
    // the counts sum to 300 while 256 messages are held.
    ++counts_[static_cast<int>(kind)];
    if (kept_.size() < kKept) {
        kept_.push_back({kind, offset, std::move(message)});
    }
}

int g5r_SpecDiagnostics::Total() const
{
    int total = 0;
    for (const int c : counts_) {
        total += c;
    }
    return total;
}
