/*
 * Turns the spec streams of the current container into readers, keeps them by stream id in one
 * process-wide state, and answers queries against whichever reader is current. Opening a stream
 * checks its header, reads the body in three parts, settles the late types, reports lost records
 * and only then registers the reader. The registry owns the readers, while the current reader is a
 * raw pointer into it. One more reader can wait in a slot outside that state, to be used again if
 * the same bytes are opened later. The last section serves the numbered document references and
 * the catalogue services that type names come from.
 */
#include "kit/spec/g5r_spec_registry.h"

#include <algorithm>

#include "kit/model/kit_reading_context_diagnostics.h"
#include "kit/spec/g5r_spec_reader_osmx.h"
#include "kit/v5/g5r_container.h"
#include "kit/v5/g5r_doc_context.h"
#include "kit/v5/g5r_stream_types.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

namespace {

// Streams of this type are refused before their bytes are opened, and the kept reader is not tried
// on them.
constexpr std::int32_t kDataStreamType = 28;

// Takes over the base reader and gives back a reader whose header has been read, or null with
// lastError set. It raises lastHeldNoSpec but does not lower it, so both callers clear the flag
// first.
std::unique_ptr<G5r_SpecReader> MakeReader(std::unique_ptr<SpecBaseReader> base)
{
    g5r_SpecState& state = g5r_spec_state();
    // A cut header also leaves kind at 0, so it is tested before the plain "no magic" case. Here
    // lastHeldNoSpec stays false, and g5r_spec_open_reader gives -6, a reported failure, instead
    // of -2.
    if (base->kind == 0 && !base->headerCut.empty()) {
        state.lastError = base->headerCut;
        return nullptr;
    }
    if (base->kind == 0) {
        state.lastError = g5r_format("spec stream: no spec header magic in its %lld bytes",
                                     static_cast<long long>(base->Length()));
        state.lastHeldNoSpec = true;
        return nullptr;
    }
    // Both bounds are inclusive. The test comes before any reader is built, so the header of an
    // unsupported version is not parsed.
    if (base->version < g5r_kSpecMinVersion || base->version > g5r_kSpecMaxVersion) {
        state.lastError = g5r_format("spec stream: version %d at 0x%x is not supported",
                                     base->version, base->magicOffset);
        return nullptr;
    }
    std::unique_ptr<G5r_SpecReader> reader;
    if (base->kind == Pcatiav5r::Binary::Spec::g5r_kSpecOSMX) {
        reader = std::make_unique<G5r_SpecReaderOSMX>(std::move(base));
    } else {
        reader = std::make_unique<G5r_SpecReader>(std::move(base));
    }
    // A non-zero status and a thrown g5r_ReadError both end as null with a text in lastError. Any
    // other exception passes through to the caller.
    try {
        if (reader->ReadStreamHeader(nullptr) != 0) {
            state.lastError = "spec stream: header of an unknown stream kind";
            return nullptr;
        }
    } catch (const g5r_ReadError& error) {
        state.lastError = std::string("spec stream header: ") + error.what();
        return nullptr;
    }
    return reader;
}

// Records of the stream that did not read lose their objects' data (a block
// that fails keeps its id but not its attributes; Part 3 stops at its fault;
// a data attribute left out is lost alone, its block read on): each kind
// once, with its count and first fault, to the import's reports.
void ReportLostRecords(const G5r_SpecReader& reader)
{
    // The order of the rows is the order of the reports. A kind that is not listed here is not
    // reported by this function.
    static constexpr struct {
        g5r_SpecDiagKind kind;
        Kit_Severity severity;
        const char* one;
        const char* many;
    } kLost[] = {
        {g5r_SpecDiagKind::BlockReadError, Kit_Severity::Error, "object block does not read",
         "object blocks do not read"},
        {g5r_SpecDiagKind::DataAttributeLeftOut, Kit_Severity::Warning,
         "data attribute does not read", "data attributes do not read"},
        {g5r_SpecDiagKind::StringTableInexact, Kit_Severity::Error, "string table does not read",
         "string tables do not read"},
        {g5r_SpecDiagKind::BadSectionLength, Kit_Severity::Error,
         "section length leaves the stream", "section lengths leave the stream"},
        {g5r_SpecDiagKind::RecordReadError, Kit_Severity::Error, "attribute record does not read",
         "attribute records do not read"},
        {g5r_SpecDiagKind::Part3ReadError, Kit_Severity::Error,
         "display record does not read (the rest of them lost)", "display records do not read"},
        // No real stream has these (312 streams, R11 to R29): a record read
        // past or short of its section was read from bytes not its own.
        {g5r_SpecDiagKind::BlockOverrun, Kit_Severity::Error, "object block reads past its section",
         "object blocks read past their sections"},
        {g5r_SpecDiagKind::RecordShort, Kit_Severity::Error,
         "attribute record ends before its section end",
         "attribute records end before their section ends"},
        {g5r_SpecDiagKind::RecordOverrun, Kit_Severity::Error,
         "attribute record reads past its section", "attribute records read past their sections"},
    };
    const g5r_SpecDiagnostics& diagnostics = reader.Diagnostics();
    for (const auto& lost : kLost) {
        const int n = diagnostics.Count(lost.kind);
        if (n == 0) continue;
        // The count and the kept diagnostics are asked separately, so a kind may have a count and
        // no kept entry. The text then goes out without a message and with offset 0.
        const auto first =
            std::find_if(diagnostics.Kept().begin(), diagnostics.Kept().end(),
                         [&](const g5r_SpecDiagnostic& d) { return d.kind == lost.kind; });
        // With a count of 1 the text reads "1 object block does not read: ..."; with 3 it reads "3
        // object blocks do not read, the first: ...".
        std::string text = std::to_string(n) + " " + (n == 1 ? lost.one : lost.many);
        std::uint64_t offset = 0;
        if (first != diagnostics.Kept().end()) {
            text += (n == 1 ? ": " : ", the first: ") + first->message;
            // A negative offset is raised to 0 before the cast, since -1 as an unsigned 64-bit
            // value would point far past any stream.
            offset = static_cast<std::uint64_t>(std::max<std::int64_t>(first->offset, 0));
        }
        kit_reading_diagnostics().Report(lost.severity, "spec stream", offset, -1, std::move(text));
    }
}

// The slot holds at most one reader. It lies outside g5r_SpecState, so g5r_SpecState::reset()
// leaves it filled and a reader can pass from one document to the next.
std::unique_ptr<G5r_SpecReader>& KeptReader()
{
    static std::unique_ptr<G5r_SpecReader> kept;
    return kept;
}

// The kept reader when its bytes are the stream's, else null (and the kept
// one stays).
std::unique_ptr<G5r_SpecReader> TakeKeptReader(g5r_ContainerStream& stream)
{
    std::unique_ptr<G5r_SpecReader>& kept = KeptReader();
    if (!kept || stream.streamType == kDataStreamType) return nullptr;
    const std::vector<std::uint8_t>* payload = stream.load();
    const std::span<const std::uint8_t> bytes = kept->Base().Window();
    // The sizes are compared first because std::equal is given no end for the payload, and would
    // run past a shorter one.
    if (payload == nullptr || payload->size() != bytes.size() ||
        !std::equal(bytes.begin(), bytes.end(), payload->begin())) {
        return nullptr;
    }
    // Moving out of the reference empties the slot, so a kept reader is handed out once. The
    // caller must register it or it is destroyed.
    return std::move(kept);
}

}  // namespace

// Moves a registered reader into the slot, replacing and destroying the one held there. Nothing
// happens for an id that is not registered, or when any document reference has a catalogue slot.
void g5r_spec_keep_reader(std::int32_t streamId)
{
    g5r_SpecState& state = g5r_spec_state();
    const auto found = state.registry.find(streamId);
    if (found == state.registry.end()) return;
    // Only a reader whose reference passes found no catalogue is kept: run
    // again with the references, they give what a fresh read gives.
    for (const auto& [number, reference] : state.documentRefs) {
        if (reference.catalogueSlot >= 0) return;
    }
    // The reader is about to leave the registry, and current may only point at a registered one.
    if (state.current == found->second.get()) state.current = nullptr;
    // TakeKeptReader compares this reader's window with a payload loaded later, so the bytes must
    // stay readable after the reader has left its stream.
    found->second->OwnBytes();
    KeptReader() = std::move(found->second);
    // The entry must go too: the move left a null pointer in it, and g5r_spec_open_reader takes
    // any registered id as already open.
    state.registry.erase(found);
}

// Needed to free the kept reader, since reset() does not reach it.
void g5r_spec_forget_kept_reader() { KeptReader().reset(); }

// Destroys the registered readers, so pointers handed out by g5r_spec_current_reader are dead
// afterwards. The catalogue services are left in place, as is the kept reader.
void g5r_SpecState::reset()
{
    current = nullptr;
    registry.clear();
    documentRefsMade = false;
    documentRefs.clear();
    lastError.clear();
    reportedFailures.clear();
}

g5r_SpecState& g5r_spec_state()
{
    static g5r_SpecState state;
    return state;
}

// The caller owns the result, which is neither registered nor current. Only the header has been
// read; g5r_spec_read_body must follow before the objects can be used.
std::unique_ptr<G5r_SpecReader> g5r_spec_create_reader(g5r_ContainerStream& stream)
{
    g5r_spec_state().lastHeldNoSpec = false;
    if (stream.streamType == kDataStreamType) {
        g5r_spec_state().lastError = "spec stream: a data stream holds no spec";
        g5r_spec_state().lastHeldNoSpec = true;
        return nullptr;
    }
    auto base = std::make_unique<SpecBaseReader>();
    base->OpenStream(stream);
    std::unique_ptr<G5r_SpecReader> reader = MakeReader(std::move(base));
    if (reader) {
        reader->SetDocument(stream.id);
    }
    return reader;
}

// Same as the stream overload, but there is no stream id to give, so SetDocument is not called.
std::unique_ptr<G5r_SpecReader> g5r_spec_create_reader(std::span<const std::uint8_t> bytes)
{
    g5r_spec_state().lastHeldNoSpec = false;
    auto base = std::make_unique<SpecBaseReader>();
    base->OpenBytes(bytes);
    return MakeReader(std::move(base));
}

// Returns 0, or -3, -4 or -5 for the first part that fails, with the reason in message. The parts
// after it are not tried, and the reader is left half read, so the opener drops it.
int g5r_spec_read_body(G5r_SpecReader& reader, std::string& message)
{
    reader.PrepareObjectTables();
    g5r_spec_state().documentRefsMade = true;
    static constexpr struct {
        int error;
        const char* name;
    } kParts[] = {{-3, "Spec Part 1 Read Exception"},
                  {-4, "Spec Part 2 Read Exception"},
                  {-5, "Spec Part 3 Read Exception"}};
    // The index picks both the read call and its error row: a throw in ReadPart2 (part 1) gives -4
    // and "Spec Part 2 Read Exception: ...".
    for (int part = 0; part < 3; ++part) {
        int status = 0;
        try {
            status = part == 0   ? reader.ReadPart1()
                     : part == 1 ? reader.ReadPart2()
                                 : reader.ReadPart3();
        } catch (const g5r_ReadError& error) {
            message = std::string(kParts[part].name) + ": " + error.what();
            return kParts[part].error;
        }
        if (status != 0) {
            message = g5r_format("%s: version %d has no body", kParts[part].name, reader.Version());
            return kParts[part].error;
        }
    }
    // These passes run only when all three parts have been read. A reader taken from the slot
    // repeats the last two, in the same order, against the new document's references.
    reader.ResolveLateTypeRefs();
    reader.InferLateTypes();
    reader.ResolveTypeNames();
    return 0;
}

namespace {

// A spec stream that is there and does not read loses what the document
// keeps in it (the annotations of a part's drawing container, a product's
// structure, measures) to every reader that follows a link into it: said
// once, as an error. A stream with no spec data in it at all is left to its
// readers, which know whether theirs must hold any; the part's own spec
// stream is said by its conversion, as the feature tree it loses.
void ReportStreamNotRead(const g5r_ContainerStream& stream, int error)
{
    g5r_SpecState& state = g5r_spec_state();
    // The insert stands last, so a stream skipped by the first two tests is not marked as
    // reported. A second failure of the same stream finds its id in the set and stays silent.
    if (error == -2 || stream.id == g5r_spec_get_document_stream(0) ||
        !state.reportedFailures.insert(stream.id).second)
        return;
    const std::string type = g5r_stream_type_name(stream.streamType);
    kit_reading_diagnostics().Report(
        Kit_Severity::Error, "spec stream", 0, stream.id,
        g5r_format("the spec stream of %s (%s) does not read (%d): %s; what the document keeps "
                   "in it is left out",
                   stream.name.c_str(), type.empty() ? "of no known type" : type.c_str(), error,
                   state.lastError.c_str()));
}

}  // namespace

// Sets status to 0 when the reader is registered, else to -1 with the cause in error: -1 no such
// stream, -2 no spec data, -3 to -5 a body part, -6 the header. A newly opened reader becomes
// current.
void g5r_spec_open_reader(int& status, std::int32_t streamId, int& error)
{
    g5r_SpecState& state = g5r_spec_state();
    error = 0;
    status = -1;
    g5r_ContainerStream* stream =
        streamId < 0 ? nullptr
                     : g5r_container_find_stream_by_id(g5r_container_get_current(), streamId);
    if (stream == nullptr) {
        error = -1;
        state.lastError =
            streamId < 0
                ? g5r_format("the document names no spec stream (its container lists %d streams)",
                             g5r_container_stream_count())
                : g5r_format("spec stream %d is not in the container", streamId);
        return;
    }
    // An id that is already open succeeds without touching current; g5r_spec_select_reader is the
    // call that switches to it.
    if (state.registry.count(streamId) != 0) {
        status = 0;
        return;
    }
    // Cleared before reading, so a stream that is found but does not read leaves no current
    // reader. An id missing from the container returned earlier and left the selection alone.
    state.current = nullptr;
    if (std::unique_ptr<G5r_SpecReader> kept = TakeKeptReader(*stream)) {
        state.lastHeldNoSpec = false;
        // The reader still carries the id it had when it was kept. The same bytes may now sit
        // under another id, so it takes this stream's.
        kept->SetDocument(stream->id);
        state.documentRefsMade = true;
        // The body is not read again; only the passes that depend on the document references are
        // repeated.
        kept->InferLateTypes();
        kept->ResolveTypeNames();
        ReportLostRecords(*kept);
        // Taken before the move, which empties kept. The reader itself stays where it is, so the
        // raw pointer remains valid.
        state.current = kept.get();
        state.registry[streamId] = std::move(kept);
        status = 0;
        return;
    }
    std::unique_ptr<G5r_SpecReader> reader = g5r_spec_create_reader(*stream);
    if (!reader) {
        error = g5r_spec_state().lastHeldNoSpec ? -2 : -6;
        ReportStreamNotRead(*stream, error);
        return;
    }
    std::string message;
    error = g5r_spec_read_body(*reader, message);
    if (error != 0) {
        // The reader dies with this scope and nothing is registered, so a later call reads the
        // stream again from the start.
        state.lastError = message;
        ReportStreamNotRead(*stream, error);
        return;
    }
    ReportLostRecords(*reader);
    state.current = reader.get();
    state.registry[streamId] = std::move(reader);
    status = 0;
}

// Returns 0 with the reader current, opening it if needed, or -1001 for any failure. The finer
// error code is dropped here, but lastError keeps the text.
int g5r_spec_select_reader(std::int32_t streamId, int)
{
    g5r_SpecState& state = g5r_spec_state();
    const auto found = state.registry.find(streamId);
    if (found != state.registry.end()) {
        state.current = found->second.get();
        return 0;
    }
    int status = 0;
    int error = 0;
    g5r_spec_open_reader(status, streamId, error);
    if (status != 0) {
        return -1001;
    }
    state.current = state.registry[streamId].get();
    return 0;
}

// Kind 0 selects the spec stream of the document's stream set and kind 2 its product stream. Other
// kinds give -1001.
int g5r_spec_select_main_reader(int documentKind)
{
    if (documentKind != 0 && documentKind != 2) {
        return -1001;
    }
    g5r_StreamSet set;
    if (g5r_doc_get_stream_set(0, set) != 0) {
        return -1001;
    }
    return g5r_spec_select_reader(documentKind == 0 ? set.spec : set.product, documentKind);
}

// The answer comes from a real selection: a call may open and read the stream, and it changes the
// current reader.
int g5r_spec_has_main_reader(int documentKind)
{
    return g5r_spec_select_main_reader(documentKind) == 0 ? 1 : 0;
}

// Opens the document's reader without switching to one that was already open. A reader opened by
// this call does become current.
void g5r_spec_select_document_reader(int& status, int documentKind, int& error)
{
    error = 0;
    status = -1;
    if (documentKind != 0 && documentKind != 2) {
        return;
    }
    g5r_SpecState& state = g5r_spec_state();
    G5r_SpecReader* before = state.current;
    const std::int32_t id = g5r_spec_get_document_stream(documentKind);
    // Must be asked before opening, which adds the id to the registry.
    const bool known = state.registry.count(id) != 0;
    int openStatus = 0;
    g5r_spec_open_reader(openStatus, id, error);
    if (known) {
        state.current = before;
    }
    if (documentKind == 0 && error == 0 && g5r_doc_get_file_type() != 3) {
        g5r_doc_set_spec_available(true);
    }
    status = error >= 0 ? 0 : -1;
}

// Only tells whether the kind is one that has a document reader; no stream is opened.
int g5r_spec_open_document_reader(int documentKind)
{
    return documentKind == 0 || documentKind == 2 ? 1 : 0;
}

// Gives -1 for an unknown role or when there is no stream set. g5r_spec_open_reader takes a
// negative id as "the document names no spec stream".
std::int32_t g5r_spec_get_document_stream(int role)
{
    g5r_StreamSet set;
    if (g5r_doc_get_stream_set(0, set) != 0) {
        return -1;
    }
    switch (role) {
        case 0:
            return set.spec;
        case 2:
            return set.product;
        case 4:
            return set.ttrs;
        default:
            return -1;
    }
}

// Looks at the container and not at the current reader. A version below 7 counts as not current,
// and its number is withheld: for 6 the result is 0 with version -1, for 7 it is 1 with version 7.
int g5r_spec_stream_is_current(std::int32_t streamType, int& version)
{
    version = -1;
    if (streamType != 2 && streamType != 5 && streamType != 9) {
        return 0;
    }
    g5r_ContainerStream* stream =
        g5r_container_find_stream(g5r_container_get_current(), streamType);
    if (stream == nullptr) {
        return 0;
    }
    const int found = g5r_spec_get_stream_version(*stream);
    if (found < 7) {
        return 0;
    }
    version = found;
    return 1;
}

int g5r_spec_has_current_reader() { return g5r_spec_state().current != nullptr ? 1 : 0; }

G5r_SpecReader* g5r_spec_current_reader() { return g5r_spec_state().current; }

// With no current reader the document is -1, while the version and the object count below are 0.
std::int32_t g5r_spec_get_current_document()
{
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr ? reader->Document() : -1;
}

std::int32_t g5r_spec_get_current_version()
{
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr ? reader->Version() : 0;
}

std::int32_t g5r_spec_get_object_count()
{
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr ? reader->ObjectCount() : 0;
}

// Returns 1 with the object, or 0 with out set to null, both for no current reader and for an id
// the reader does not know.
int g5r_spec_get_object(g5r_SpecObject*& out, std::int32_t id)
{
    const G5r_SpecReader* reader = g5r_spec_state().current;
    out = reader != nullptr ? reader->GetObject(id) : nullptr;
    return out != nullptr ? 1 : 0;
}

g5r_SpecObject* g5r_spec_object_at(std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    return object;
}

// The reader's own searches return 0 for success. This function and the two finds after it turn
// that into 1 for found and 0 for not found.
int g5r_spec_first_object_id(std::int32_t from, std::int32_t& id)
{
    id = -1;
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr && reader->NextObjectId(from, id) == 0 ? 1 : 0;
}

int g5r_spec_find_object_by_name(g5r_SpecObject*& out, const char* text, std::int32_t& index)
{
    out = nullptr;
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr && reader->FindObjectByName(out, text, index) == 0 ? 1 : 0;
}

int g5r_spec_find_object_by_type_name(g5r_SpecObject*& out, const char* text, std::int32_t& index)
{
    out = nullptr;
    const G5r_SpecReader* reader = g5r_spec_state().current;
    return reader != nullptr && reader->FindObjectByTypeName(out, text, index) == 0 ? 1 : 0;
}

// Unlike the finds above, returns 0 when found, -1009 when nothing matches or there is no reader
// or text, and -1005 for a start out of range. A hit puts its own id in index, so the caller must
// add 1 to search on.
int g5r_spec_find_object_by_name_from(g5r_SpecObject*& out, const char* text, std::int32_t& index)
{
    out = nullptr;
    const G5r_SpecReader* reader = g5r_spec_state().current;
    if (reader == nullptr || text == nullptr) {
        return -1009;
    }
    if (index == -1) {
        index = 0;
    }
    // A start equal to the object count is allowed, so a search can go on after a hit on the last
    // object. With 5 objects and a hit at 4, starting at 5 gives -1009 and starting at 6 gives
    // -1005.
    if (index < 0 || index > reader->ObjectCount()) {
        return -1005;
    }
    for (std::int32_t id = index; id < reader->ObjectCount(); ++id) {
        g5r_SpecObject* object = reader->GetObject(id);
        if (object == nullptr || object->kind != 2) {
            continue;
        }
        g5r_SpecAttribute* name = nullptr;
        // The value check must come before the comparison, which reads values[0] and its string
        // without further tests.
        if (g5r_spec_find_attribute(object, "name", name) == 1 &&
            g5r_spec_attribute_get_value(name, 0, g5r_kValueString) == 1 &&
            name->values[0].string->text == text) {
            out = object;
            index = id;
            return 0;
        }
    }
    return -1009;
}

// Bit 0 of the flags marks a list. The result is also 0 when the attribute is not found, so 0 does
// not prove that a plain attribute exists.
int g5r_spec_attribute_is_list(const char* name, std::int32_t id)
{
    g5r_SpecObject* object = nullptr;
    g5r_spec_get_object(object, id);
    g5r_SpecAttribute* attribute = nullptr;
    return g5r_spec_find_attribute(object, name, attribute) == 1 && (attribute->flags & 1) != 0 ? 1
                                                                                                : 0;
}

// Several codes share a result, so the mapping cannot be reversed. Note that 6 gives 5 and 7 gives
// 4; everything outside 2 to 7 gives 1.
int g5r_map_status_code(int code)
{
    switch (code) {
        case 2:
        case 3:
            return 2;
        case 4:
        case 5:
            return 3;
        case 6:
            return 5;
        case 7:
            return 4;
        default:
            return 1;
    }
}

// Adds the reference or overwrites the one with this number. The catalogue slot is looked up here
// and stored, so the catalogue services must be in place before references are set; without them
// it is -1.
void g5r_docref_set(std::int32_t number, const std::string& name, const Kit_UUID& uuid)
{
    g5r_SpecState& state = g5r_spec_state();
    g5r_SpecDocumentRef& ref = state.documentRefs[number];
    ref.name = name;
    ref.uuid = uuid;
    ref.catalogueSlot = state.catalog.indexFromName ? state.catalog.indexFromName(name) : -1;
}

std::vector<std::int32_t> g5r_docref_collect_ids()
{
    std::vector<std::int32_t> ids;
    for (const auto& entry : g5r_spec_state().documentRefs) {
        ids.push_back(entry.first);
    }
    return ids;
}

std::string g5r_docref_get_name(std::int32_t number, Kit_UUID& uuid)
{
    // A look-up: an unknown number stays unknown (collect_ids must not grow).
    const auto& refs = g5r_spec_state().documentRefs;
    const auto found = refs.find(number);
    if (found == refs.end()) {
        uuid = Kit_UUID();
        return std::string();
    }
    uuid = found->second.uuid;
    return found->second.name;
}

std::string g5r_spec_type_name(std::int32_t number)
{
    Kit_UUID uuid;
    return g5r_docref_get_name(number, uuid);
}

// Returns -1 both for an unknown number and for a reference whose name has no catalogue slot.
std::int32_t g5r_docref_catalog_slot(std::int32_t number)
{
    const auto& refs = g5r_spec_state().documentRefs;
    const auto found = refs.find(number);
    return found != refs.end() ? found->second.catalogueSlot : -1;
}

std::int32_t g5r_docref_find_id_by_name(const std::string& name)
{
    // A reference may have been stored with an empty name, and an empty search must not match it.
    if (name.empty()) {
        return -1;
    }
    for (const auto& entry : g5r_spec_state().documentRefs) {
        if (entry.second.name == name) {
            return entry.first;
        }
    }
    return -1;
}

std::int32_t g5r_docref_find_by_uuid(const Kit_UUID& uuid)
{
    for (const auto& entry : g5r_spec_state().documentRefs) {
        if (entry.second.uuid == uuid) {
            return entry.first;
        }
    }
    return -1;
}

// Both names are null unless the service fills them, and without a service the result is -1.
int g5r_spec_catalog_type_names(int slot, int type, const char*& name, const char*& super)
{
    name = nullptr;
    super = nullptr;
    const g5r_SpecCatalogServices& catalog = g5r_spec_state().catalog;
    if (!catalog.typeNames) {
        return -1;
    }
    return catalog.typeNames(slot, type, name, super);
}

// Every type returned lies in 0 to limit - 1. With limit 3, a service that names -1, 0, 2 and 5
// gives 0 and 2, in the service's order; with no service all of 0, 1 and 2 are returned.
std::vector<int> g5r_spec_catalog_named_types(int slot, int limit)
{
    const g5r_SpecCatalogServices& catalog = g5r_spec_state().catalog;
    std::vector<int> types;
    if (catalog.namedTypes) {
        types = catalog.namedTypes(slot);
        types.erase(std::remove_if(types.begin(), types.end(),
                                   [limit](int type) { return type < 0 || type >= limit; }),
                    types.end());
        return types;
    }
    // A negative limit is raised to 0, since the cast to size_t would otherwise ask for a huge
    // vector.
    types.resize(static_cast<std::size_t>(std::max(limit, 0)));
    for (int type = 0; type < limit; ++type) types[static_cast<std::size_t>(type)] = type;
    return types;
}

// Returns -1 for a null object or one without a late type. A result of 0 can still come with an
// empty name, when the catalogue number has no document reference.
int g5r_spec_object_get_type(const g5r_SpecObject* object, std::string& name, std::int32_t& type)
{
    name.clear();
    type = -1;
    if (object == nullptr || !object->lateType) {
        return -1;
    }
    name = g5r_spec_type_name(object->lateType->catalogue);
    type = object->lateType->type;
    return 0;
}
