/*
 * Keeps named byte streams in the host database as chunk entities and reads them back through a
 * cache of their headers. mc_OpenDBFile brings the cache up to date and, for writing, deletes the
 * old stream; the CFileImpl it returns then works on that cache without refreshing it. The cache,
 * held in mc_tools_state, stores header fields and entity pointers only, so the data bytes are
 * fetched from the entity when needed. A chunk is never changed in place: StoreChunk deletes its
 * entity and stores a new one.
 */
#include "plugin/shell/named_streams.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kit/base/kit_byte_cursor.h"
#include "platform/host/host_db.h"
#include "platform/host/host_state.h"
#include "plugin/shell/mc_tools_state.h"

namespace {

// StoreChunk writes these bytes and ParseChunkHeader looks for them, so changing them would make
// chunks in existing documents unrecognizable.
constexpr uint8_t kMagic[6] = {0xB4, 0xC9, 0x3F, 0xD4, 0xF2, 0xAE};
// An exclusive bound on what is accepted when reading; the chunks Write makes stay within the much
// smaller kStreamChunkSize.
constexpr uint32_t kMaxUsableLength = 0x1000000;
// Write refuses longer names, because ParseChunkHeader looks for the closing zero only within the
// first 256 name bytes.
constexpr size_t kMaxNameLength = 255;

std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One step per bit, lowest bit first. For i = 128, seven shifts leave 1 and the eighth
        // step gives 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

// Chunk headers are big-endian.
void PutBe(uint8_t* p, uint32_t v, std::size_t n)
{
    Kit_ByteCursor::Store(v, {p, n}, n, Kit_ByteOrder::Big);
}

// Chunks with a wrong checksum stay in the cache with valid unset. This test is what makes Read
// stop at them and Write pass on to a new index.
bool Usable(const McStreamChunk& c)
{
    return c.entity != nullptr && c.length < kMaxUsableLength && c.valid;
}

// The data bytes of a chunk entity, or false when it cannot be read.
bool ChunkData(const McStreamChunk& c, std::vector<uint8_t>* out)
{
    ent e;
    if (get_ent_from_eptr(c.entity, &e) != 0 || e.kind != ENT_DATA || e.data.block == nullptr)
        return false;
    // n_units counts blocks of 16 bytes. The size is tested again here because the entity is
    // fetched anew, while the header fields come from the cache.
    const size_t size = static_cast<size_t>(e.data.n_units) * 16;
    if (size_t{c.header_size} + c.length > size) return false;
    out->insert(out->end(), e.data.block + c.header_size, e.data.block + c.header_size + c.length);
    return true;
}

// The cache follows the database: it is built again only when an entity
// changed since the last build.
void RefreshCache()
{
    McToolsState& st = mc_tools_state();
    const uint64_t revision = db_revision();
    if (st.stream_cache_revision == revision) return;
    st.stream_cache_revision = revision;
    auto& cache = st.stream_cache;
    cache.clear();
    db_list_ent_type* pos = host_state().db_start;
    db_list_ent_type* found = nullptr;
    ent e;
    while (get_ent(&pos, &e, &found, SEL_ALIVE, ENT_DATA)) {
        // A negative unit count would turn into a huge size_t below, so such entities are skipped
        // before the conversion.
        if (e.kind != ENT_DATA || e.data.block == nullptr || e.data.n_units < 0) continue;
        const size_t size = static_cast<size_t>(e.data.n_units) * 16;
        ChunkHeader h;
        if (!ParseChunkHeader(e.data.block, size, &h)) continue;
        McStreamChunk c;
        c.format = h.format;
        c.header_size = h.header_size;
        c.length = h.length;
        c.index = h.index;
        c.name = h.name;
        c.entity = found;
        // Format 0 carries no checksum and is accepted as it is. For other formats the length test
        // comes first, so the checksum never runs past the block.
        c.valid = h.format == 0 || (size_t{h.header_size} + h.length <= size &&
                                    mc_Crc32(e.data.block + h.header_size, h.length) == h.crc);
        // A later entity with the same name and index replaces an earlier one.
        cache[h.name][h.index] = c;
    }
}

// Stores (or stores again) a chunk with its bytes; false when the host
// refuses the entity.
bool StoreChunk(McStreamChunk* c, const std::string& name, uint16_t index,
                const std::vector<uint8_t>& data)
{
    // The old entity goes first, so callers must already hold a copy of its bytes in data. If
    // storing then fails, entity stays null and Usable rejects the chunk.
    if (c->entity != nullptr) delete_ent(c->entity, 1, 0, 1, nullptr, 1);
    const uint32_t n = static_cast<uint32_t>(name.size());
    // 15 fixed bytes, the name, its closing zero and a 4-byte checksum. For the name "ab" the
    // checksum is at offset 18 and the data starts at 22.
    const uint32_t header = n + 20;
    c->format = 1;
    c->index = index;
    c->name = name;
    c->length = static_cast<uint32_t>(data.size());
    c->valid = true;
    c->header_size = static_cast<uint16_t>(header);
    c->entity = nullptr;
    // The 15 spare bytes cover the rounding up to whole units: a header of 24 and 10 data bytes
    // need 3 units, 48 bytes, and the buffer has 49. The zero fill also supplies the zero after
    // the name.
    std::vector<uint8_t> block(header + data.size() + 15, 0);
    std::memcpy(block.data(), kMagic, 6);
    block[6] = 1;
    PutBe(&block[7], header, 2);
    PutBe(&block[9], c->length, 4);
    PutBe(&block[13], index, 2);
    std::memcpy(&block[15], name.data(), n);
    PutBe(&block[16 + n], mc_Crc32(data.data(), data.size()), 4);
    if (!data.empty()) std::memcpy(&block[header], data.data(), data.size());

    HostState& h = host_state();
    ent e;
    zero_ent(e);
    e.kind = ENT_DATA;
    e.data.reserved = 0;
    e.data.n_units = static_cast<int32_t>((header + data.size() + 15) / 16);
    e.data.app = 200;
    e.data.version = 1;
    e.data.count = 1;
    e.data.pen = 255;
    e.data.spare = 0;
    e.data.align = 8;
    e.data.keep = 1;
    e.data.block = block.data();
    bool ok = false;
    store_ent(&e, &c->entity, STATUS_VISIBLE, h.main_color, h.main_level, &h.main_attrib, &ok);
    if (!ok) c->entity = nullptr;
    return ok;
}

}  // namespace

uint32_t mc_Crc32(const uint8_t* bytes, size_t n)
{
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // Starting and ending with all bits set makes the checksum of no bytes 0, which is what an
    // empty new chunk carries.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool ParseChunkHeader(const uint8_t* block, size_t size, ChunkHeader* out)
{
    // 16 bytes hold the fixed fields and the closing zero of an empty name; the test also keeps
    // size - 15 below from wrapping. When false is returned later on, out may be partly filled.
    if (block == nullptr || size < 16 || std::memcmp(block, kMagic, 6) != 0) return false;
    const Kit_ByteCursor in({block, size}, Kit_ByteOrder::Big, "named stream chunk");
    try {
        out->format = in.U8At(6, "format");
        out->header_size = in.U16At(7, "header size");
        out->length = in.U32At(9, "data length");
        out->index = in.U16At(13, "chunk index");
        // The name ends at a zero byte within the block and within the limit.
        const size_t room = std::min(size - 15, kMaxNameLength + 1);
        const std::span<const uint8_t> field = in.Slice(15, room, "name").Window();
        const auto end = std::find(field.begin(), field.end(), uint8_t{0});
        if (end == field.end()) return false;
        const size_t n = static_cast<size_t>(end - field.begin());
        out->name.assign(field.begin(), end);
        const size_t crc_end = 16 + n + (out->format != 0 ? 4 : 0);
        // The stated header size may exceed what the fields need, but it may not cut into them.
        if (crc_end > size || out->header_size < crc_end) return false;
        out->crc = out->format != 0 ? in.U32At(16 + n, "checksum") : 0;
    } catch (const Kit_ReadError&) {
        return false;
    }
    // The data must lie inside the block.
    return size_t{out->header_size} + out->length <= size;
}

CMCDBFile* mc_OpenDBFile(const char* name, int mode)
{
    if (name == nullptr) return nullptr;
    RefreshCache();
    auto& cache = mc_tools_state().stream_cache;
    // Being listed is enough to open a stream, even if none of its chunks is usable; Read then
    // returns 0. The caller owns the returned object.
    if (mode == 0) return cache.count(name) ? new CFileImpl(name, 0) : nullptr;
    if (mode != 1) return nullptr;
    if (auto it = cache.find(name); it != cache.end()) {
        // The old chunks are deleted on opening, not on the first Write, so opening for writing
        // and writing nothing leaves the stream absent.
        for (const auto& [index, c] : it->second)
            if (c.entity != nullptr) delete_ent(c.entity, 1, 0, 1, nullptr, 1);
        cache.erase(it);
    }
    return new CFileImpl(name, 1);
}

int CFileImpl::Read(std::vector<uint8_t>& out)
{
    if (mode_ != 0) return 0;
    const auto& cache = mc_tools_state().stream_cache;
    const auto stream = cache.find(name_);
    if (stream == cache.end()) return 0;
    // Chunks 0, 1, 2, ... up to the first one missing or unusable: at most
    // as many steps as there are chunks.
    int total = 0;
    // Wider than the 16-bit chunk index, so counting past 65,535 does not wrap to 0. With chunks
    // 0, 1 and 3 the loop ends after 1.
    uint32_t index = 0;
    for (auto it = stream->second.begin(); it != stream->second.end() && it->first == index;
         ++it, ++index) {
        if (!Usable(it->second)) break;
        const size_t before = out.size();
        // The count comes from the growth of out, which may already hold bytes of the caller's.
        if (ChunkData(it->second, &out)) total += static_cast<int>(out.size() - before);
    }
    return total;
}

void CFileImpl::Write(const uint8_t* bytes, unsigned count)
{
    if (mode_ != 1 || name_.size() > kMaxNameLength) return;
    auto& chunks = mc_tools_state().stream_cache[name_];
    size_t done = 0;
    while (done < count) {
        auto current = chunks.find(chunk_);
        if (current == chunks.end() || !Usable(current->second)) {
            // The next index after those listed (0 for a fresh stream); a
            // stream of 65,536 chunks is full.
            if (!chunks.empty() && chunks.rbegin()->first == UINT16_MAX) return;
            const uint16_t index =
                chunks.empty() ? uint16_t{0} : static_cast<uint16_t>(chunks.rbegin()->first + 1);
            McStreamChunk fresh;
            // A new chunk is first stored empty; the steps below then fill it like a partly filled
            // one.
            if (!StoreChunk(&fresh, name_, index, {})) return;
            current = chunks.insert_or_assign(index, fresh).first;
            chunk_ = index;
        }
        McStreamChunk& c = current->second;
        std::vector<uint8_t> present;
        // The chunk is stored again as a whole, so its present bytes are read back before new ones
        // are added.
        if (!ChunkData(c, &present)) return;
        const size_t room = c.length >= kStreamChunkSize ? 0 : kStreamChunkSize - c.length;
        const size_t left = count - done;
        const size_t take = left < room ? left : room;
        // Moves on even when the bytes fill the chunk exactly. Writing 0x50000 bytes to a fresh
        // stream puts 0x40000 in chunk 0 and 0x10000 in chunk 1.
        if (left >= room) ++chunk_;
        if (take == 0) continue;
        present.insert(present.end(), bytes + done, bytes + done + take);
        done += take;
        if (!StoreChunk(&c, name_, c.index, present)) return;
    }
}

void CFileImpl::Write(const std::vector<uint8_t>& bytes)
{
    Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

HostWindow* mc_GetMainWndHandle()
{
    McToolsState& st = mc_tools_state();
    // A flag, not a null test, decides this, so a null window is kept as well and the host is not
    // asked again.
    if (!st.main_window_taken) {
        st.main_window = host_main_window();
        st.main_window_taken = true;
    }
    return st.main_window;
}
