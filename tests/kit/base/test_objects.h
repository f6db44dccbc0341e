/*
 * Supplies an object and an entity whose destructors add one to an integer that the test owns, so
 * a test can tell whether and how often something was deleted. Clones share the pointer and count
 * into the same integer, which must outlive them all.
 */
#pragma once
// Small kit objects for tests: they count their destructions.

#include "kit/base/kit_entity.h"
#include "kit/base/kit_object.h"

class CountedObject : public Kit_Object {
public:
    // Must not be null, as the destructor writes through it without a check.
    explicit CountedObject(int* destroyed) : m_destroyed(destroyed) {}
    ~CountedObject() override { ++*m_destroyed; }

    // The class has no id of its own, so the run-time type decides; null or a foreign object gives
    // null.
    static CountedObject* CheckedCast(Kit_Object* object)
    {
        return dynamic_cast<CountedObject*>(object);
    }
    bool IsKindOf(const int& classId) const override { return Kit_Object::IsKindOf(classId); }
    CountedObject* Clone() const { return new CountedObject(*this); }

private:
    int* m_destroyed;
};

// A point-like entity (class id 2000).
class CountedEntity : public Kit_Entity {
public:
    // With the default null the destruction goes uncounted.
    explicit CountedEntity(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    CountedEntity(const CountedEntity& other) = default;
    ~CountedEntity() override
    {
        if (m_destroyed != nullptr) ++*m_destroyed;
    }

    bool IsKindOf(const int& classId) const override
    {
        return classId == 2000 || Kit_Entity::IsKindOf(classId);
    }
    int GetType() const override { return 2000; }
    Kit_ErrorStatus Transform(const Kit_transfo&) override { return kitNoError; }
    CountedEntity* Clone() const override { return new CountedEntity(*this); }

private:
    int* m_destroyed;
};
