// The description of a cylindrical face kept beside its host surface.
#pragma once

#include <array>
#include <map>

struct db_list_ent_type;

// What the tolerance work on holes and shafts needs of a cylindrical face.
struct Cat5FaceReference {
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    double radius = 0;
    double axis_point[3] = {0, 0, 0};
    double axis_dir[3] = {0, 0, 0};
    double foot[3] = {0, 0, 0};
    int valid = 0;
    // The host circle made for the face on first request.
    db_list_ent_type* circle = nullptr;
};

// The face references of the part being imported: one entry per distinct
// cylinder (foot point, axis direction, start point, compared exactly), so
// the faces of one hole share an entry and its circle, and the entry of
// each host surface.
class Cat5FaceReferenceTables {
public:
    struct Entry {
        Cat5FaceReference reference;
        db_list_ent_type* surface = nullptr;
    };

    // The stored entry equal to the reference, else a new one for the surface;
    // the surface names that entry from now on.
    Entry& Add(db_list_ent_type* surface, const Cat5FaceReference& reference);
    // Null when the surface has no entry.
    Entry* Find(const db_list_ent_type* surface);
    // A surface the host no longer holds names no entry: its handle may come
    // back for another entity.
    void Forget(const db_list_ent_type* surface) { m_bySurface.erase(surface); }
    std::size_t EntryCount() const { return m_entries.size(); }
    void clear()
    {
        m_bySurface.clear();
        m_entries.clear();
    }

private:
    using Key = std::array<double, 9>;
    std::map<Key, Entry> m_entries;
    std::map<const db_list_ent_type*, Entry*> m_bySurface;
};
