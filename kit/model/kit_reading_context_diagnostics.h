#pragma once
// Kit_Diagnostics: where readers report what they found wrong in a document
// and passed over, so that reading can go on past a bad record while the
// damage stays visible (in the probe's output, later in the import log).
// The sink keeps a bounded number of reports and counts the rest, so a file
// with a million bad records cannot grow it without end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Kit_Severity : std::uint8_t { Note, Warning, Error };

struct Kit_Diagnostic {
    Kit_Severity severity = Kit_Severity::Error;
    std::string stream;        // the stream or structure the bytes belong to
    std::uint64_t offset = 0;  // of the bad record in that stream
    std::int64_t record = -1;  // its record number or object id; -1 when none
    std::string message;
};

class Kit_Diagnostics {
public:
    static constexpr std::size_t kDefaultCap = 200;

    explicit Kit_Diagnostics(std::size_t cap = kDefaultCap) : cap_(cap) {}

    void Report(Kit_Diagnostic diagnostic);
    void Report(Kit_Severity severity, std::string_view stream, std::uint64_t offset,
                std::int64_t record, std::string message);

    // The reports kept, in the order they came.
    const std::vector<Kit_Diagnostic>& Kept() const { return kept_; }
    // Reports beyond the cap, counted but not kept.
    std::size_t Dropped() const { return dropped_; }
    std::size_t Count() const { return kept_.size() + dropped_; }
    bool Empty() const { return Count() == 0; }
    // Faces of the document that a reader left out of their bodies (each
    // also reported), so that the import can say how many did not come.
    void AddFacesLeftOut(int n) { facesLeftOut_ += n > 0 ? n : 0; }
    int FacesLeftOut() const { return facesLeftOut_; }
    // Instances of a product that a reader left out (each also reported),
    // with the first reason, so that the import can say it did not come whole.
    void AddInstanceLeftOut(const std::string& why)
    {
        if (instancesLeftOut_++ == 0) firstInstanceLeftOut_ = why;
    }
    int InstancesLeftOut() const { return instancesLeftOut_; }
    const std::string& FirstInstanceLeftOut() const { return firstInstanceLeftOut_; }
    // Linked documents of a product that were not found (or found to be
    // other documents), one text each (its name, and why when it was
    // another document), so that the import can name them. Counted whole;
    // the first kLinkedNamesKept texts are kept.
    static constexpr std::size_t kLinkedNamesKept = 64;
    void AddLinkedDocumentMissing(const std::string& text)
    {
        if (linkedMissing_.size() < kLinkedNamesKept) linkedMissing_.push_back(text);
        ++linkedMissingCount_;
    }
    int LinkedDocumentsMissing() const { return linkedMissingCount_; }
    const std::vector<std::string>& LinkedMissingNames() const { return linkedMissing_; }
    void Clear();

    // "error: <stream> at 0x<offset>, record <n>: <message>".
    static std::string Format(const Kit_Diagnostic& diagnostic);

private:
    std::size_t cap_;
    std::vector<Kit_Diagnostic> kept_;
    std::size_t dropped_ = 0;
    int facesLeftOut_ = 0;
    int instancesLeftOut_ = 0;
    std::string firstInstanceLeftOut_;
    std::vector<std::string> linkedMissing_;
    int linkedMissingCount_ = 0;
};

// The sink of the process-wide reading context (created on first use). It
// also receives what the layers below the context report through
// kit_report_failure, as warnings about the failure subject alive (no record
// without one).
Kit_Diagnostics& kit_reading_diagnostics();
