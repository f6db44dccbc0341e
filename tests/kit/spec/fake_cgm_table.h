// A stand-in for the geometry stream's object table: objects with a type
// and child keys, kept in key order behind the null record of index 0.
#pragma once

#include <map>
#include <vector>

#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_graphic_props.h"

namespace spec_test {

// Index 0 is the null record and index i from 1 up is the i-th smallest key of the map. For an
// unknown key the getters return a neutral value and the void setters do nothing; only
// SetObjectHidden reports it. The data is public, so a test can prepare or inspect objects
// directly.
class FakeCgmTable : public g5r_CgmObjectTable {
public:
    struct Object {
        std::int32_t type = -1;
        std::vector<std::int32_t> children;
        // Stays 255 until a state is set, which tells an untouched object from one set to 0.
        std::uint8_t hidden = 255;
        std::u16string name;
        std::int32_t referenceKind = -1;
        std::int8_t mark = 0;
        int graphicsApplied = 0;
        std::int32_t layer = -1;  // of the last graphic properties applied
    };

    // Adding a key again replaces the whole object, so its name, mark and counters start afresh.
    // The returned reference lets calls be chained. Key 0 should not be added, since it stands for
    // the null record; children are stored without checking that they exist.
    FakeCgmTable& Add(std::int32_t key, std::int32_t type, std::vector<std::int32_t> children = {})
    {
        Object object;
        object.type = type;
        object.children = std::move(children);
        objects[key] = std::move(object);
        return *this;
    }

    std::int32_t GetObjectCount() const override
    {
        // One more than the stored objects, for the null record.
        return static_cast<std::int32_t>(objects.size()) + 1;
    }
    std::int32_t GetObjectKey(std::int32_t index) const override
    {
        if (index == 0) {
            return 0;
        }
        // With keys 10 and 20, index 1 gives 10, index 2 gives 20 and index 3 gives -1.
        if (index < 0 || index > static_cast<std::int32_t>(objects.size())) {
            return -1;
        }
        return std::next(objects.begin(), index - 1)->first;
    }
    std::int32_t FindObject(std::int32_t key) const override
    {
        // The reverse of GetObjectKey: with keys 10 and 20, key 20 is at distance 1 and so has
        // index 2. Key 0 gives 0 and other unknown keys give -1. Adding a smaller key later moves
        // the indexes of those after it.
        const auto found = objects.find(key);
        return found == objects.end()
                   ? (key == 0 ? 0 : -1)
                   : static_cast<std::int32_t>(std::distance(objects.begin(), found)) + 1;
    }
    std::int32_t GetObjectType(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? -1 : found->second.type;
    }
    std::int32_t GetChildCount(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        // An unknown key looks the same as an object without children.
        return found == objects.end() ? 0
                                      : static_cast<std::int32_t>(found->second.children.size());
    }
    std::int32_t GetChild(std::int32_t key, std::int32_t index) const override
    {
        const auto found = objects.find(key);
        // An unknown key, a negative index and one past the last child all give -1.
        if (found == objects.end() || index < 0 ||
            index >= static_cast<std::int32_t>(found->second.children.size())) {
            return -1;
        }
        return found->second.children[static_cast<std::size_t>(index)];
    }
    int SetObjectHidden(std::int32_t key, std::uint8_t state) override
    {
        const auto found = objects.find(key);
        if (found == objects.end()) {
            return g5r_kCgmKeyAbsent;
        }
        found->second.hidden = state;
        return 0;
    }
    std::int32_t GetModelerVersion() const override { return version; }
    std::u16string GetName(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? std::u16string() : found->second.name;
    }
    void SetName(std::int32_t key, const std::u16string& name) override
    {
        // find is used instead of operator[], which would create an object for an unknown key and
        // shift the indexes.
        if (const auto found = objects.find(key); found != objects.end()) {
            found->second.name = name;
        }
    }
    void SetReferenceKind(std::int32_t key, std::int32_t kind) override
    {
        if (const auto found = objects.find(key); found != objects.end()) {
            found->second.referenceKind = kind;
        }
    }
    std::int32_t GetReferenceKind(std::int32_t key) const override
    {
        const auto found = objects.find(key);
        return found == objects.end() ? -1 : found->second.referenceKind;
    }
    void SetMark(std::int32_t key, std::int8_t mark) override
    {
        if (const auto found = objects.find(key); found != objects.end()) {
            // The class has no getter for the mark, so a test reads it from objects.
            found->second.mark = mark;
        }
    }
    void ApplyGraphicProps(std::int32_t key, const g5r_GraphicProps& props) override
    {
        if (const auto found = objects.find(key); found != objects.end()) {
            // Counts the calls, but keeps only the layer of the latest one.
            ++found->second.graphicsApplied;
            found->second.layer = props.layer;
        }
    }

    std::map<std::int32_t, Object> objects;
    // Returned as it is by GetModelerVersion; a test that needs another version assigns it here.
    std::int32_t version = 20;
};

}  // namespace spec_test
