// Spec objects built in memory for tests: a document whose spec reader is
// current, objects with late types, names, typed attributes, links and
// owner lists, found through the spec registry like objects read from a
// file. The store resets the spec state when it is made and destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kit/spec/g5r_spec_object.h"

class G5r_SpecReader;

namespace rivu_test {

// Values of attributes.
g5r_SpecValue SpecInt(std::int32_t value);
g5r_SpecValue SpecReal(double value);
std::vector<g5r_SpecValue> SpecReals(const std::vector<double>& values);
g5r_SpecValue SpecChar(std::uint8_t value);
g5r_SpecValue SpecBool(std::int8_t value);
g5r_SpecValue SpecText(const std::string& text);
g5r_SpecValue SpecMagnitude(const std::string& magnitude, double value);
g5r_SpecValue SpecLink(g5r_SpecObject& target);
g5r_SpecValue SpecObjectNumber(std::int32_t id);

class SpecObjectStore {
public:
    // Room for object ids 1 to capacity.
    explicit SpecObjectStore(int capacity = 64);
    // A further document of the same container under its own stream id,
    // beside a store made before: the spec state is kept, objects are added
    // while this document is current (the current one comes back after),
    // and catalogues take the numbers the state gives them. Its reader
    // leaves the state when it ends.
    SpecObjectStore(int capacity, std::int32_t streamId);
    ~SpecObjectStore();
    SpecObjectStore(const SpecObjectStore&) = delete;
    SpecObjectStore& operator=(const SpecObjectStore&) = delete;

    // A new object with the next free id (from 2; 1 is the document's
    // first object) and, when a catalogue name is given, the late type
    // (that catalogue's document reference, type number).
    g5r_SpecObject& Add(const std::string& catalogue = "", std::int32_t type = -1);
    // The same under a chosen id; replaces an object already there.
    g5r_SpecObject& AddWithId(std::int32_t id, const std::string& catalogue = "",
                              std::int32_t type = -1);
    // Drops the object of an id (the id then finds nothing).
    void Remove(std::int32_t id);
    // The stream version the reader reports (-1 until set).
    void SetVersion(std::int32_t version);
    // The document reference number of a catalogue name, made on first use.
    std::int32_t CatalogueNumber(const std::string& catalogue);

    G5r_SpecReader& Reader() { return *m_reader; }

private:
    G5r_SpecReader* m_reader = nullptr;
    std::int32_t m_nextId = 2;
    std::int32_t m_joinedStream = -1;
    std::vector<std::string> m_catalogues;
};

// The object's name (its late type name, as the stream gives it) and the
// number display names append.
void SetName(g5r_SpecObject& object, const std::string& name, std::int32_t number = -1);
// A copy of a value of a plain kind (no nested attribute, no reference).
g5r_SpecValue SpecCopy(const g5r_SpecValue& value);

// Appends an attribute with these values; returns it.
g5r_SpecAttribute& AddAttributeValues(g5r_SpecObject& object, const std::string& name,
                                      std::vector<g5r_SpecValue> values);
template <class... Values>
g5r_SpecAttribute& AddAttribute(g5r_SpecObject& object, const std::string& name, Values&&... values)
{
    std::vector<g5r_SpecValue> list;
    (list.push_back(std::forward<Values>(values)), ...);
    return AddAttributeValues(object, name, std::move(list));
}
// Makes the object a parameter (object kind 2) whose last attribute holds
// the values, with the literal's type code (the attribute's second header
// byte).
g5r_SpecAttribute& SetLiteralValues(g5r_SpecObject& parameter, std::uint8_t typeCode,
                                    std::vector<g5r_SpecValue> values);
template <class... Values>
g5r_SpecAttribute& SetLiteralValue(g5r_SpecObject& parameter, std::uint8_t typeCode,
                                   Values&&... values)
{
    std::vector<g5r_SpecValue> list;
    (list.push_back(std::forward<Values>(values)), ...);
    return SetLiteralValues(parameter, typeCode, std::move(list));
}
// The objects that aggregate this one, the last being its owner.
void SetOwners(g5r_SpecObject& object, std::vector<std::int32_t> ownerIds);

}  // namespace rivu_test
