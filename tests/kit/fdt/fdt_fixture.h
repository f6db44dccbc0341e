#pragma once
// Annotation sets built from spec objects in memory: a set whose "SetBloc"
// links its annotations, annotations whose "AnnotBloc" leads to a block
// held two levels below a 2D view with an axis system, views and captures;
// fake builders registered with the dispatcher; the trace log caught.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kit/annotations/kit_symbol.h"
#include "kit/fdt/g5r_drw_annotation_dispatch.h"
#include "kit/fdt/g5r_fdt_engine.h"
#include "kit/model/kit_model_state.h"
#include "kit/v5/g5r_v4_services.h"
#include "kit/model/kit_api.h"
#include "kit/model/kit_reader.h"
#include "kit/v5/g5r_v5_state.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/spec_objects_builder.h"
#include "tests/support/test_reader.h"

namespace fdt_test {

using rivu_test::AddAttribute;
using rivu_test::AddAttributeValues;
using rivu_test::SpecInt;
using rivu_test::SpecReal;
using rivu_test::SpecText;

inline constexpr const char* kTextType = "f4a2d3943ddc11d3a929006094b99c4b";

inline g5r_SpecValue Nested(std::vector<g5r_SpecValue> values)
{
    auto block = g5r_spec_attribute_new();
    block->kind = 9;
    block->values = std::move(values);
    return g5r_SpecValue::Nested(std::move(block));
}

template <class... Values>
g5r_SpecValue NestedOf(Values&&... values)
{
    std::vector<g5r_SpecValue> list;
    (list.push_back(std::forward<Values>(values)), ...);
    return Nested(std::move(list));
}

inline void SetEarly(g5r_SpecObject& object, const std::string& name)
{
    object.earlyTypeName = g5r_spec_string_new(name, -1);
}

// Links within the document that belong to the attribute of that name
// (made with the given values when the object has none yet).
inline void LinkValues(g5r_SpecObject& object, const std::string& name,
                       const std::vector<g5r_SpecObject*>& targets,
                       std::vector<g5r_SpecValue> values)
{
    int position = -1;
    for (std::size_t i = 0; i < object.attributes.size(); ++i)
        if (object.attributes[i]->name->text == name) position = static_cast<int>(i);
    if (position < 0) {
        AddAttributeValues(object, name, std::move(values));
        position = static_cast<int>(object.attributes.size()) - 1;
    }
    auto links = g5r_spec_attribute_new();
    links->number = position + 1;
    for (g5r_SpecObject* target : targets) links->values.push_back(g5r_SpecValue::Link(target));
    object.linkAttributes.push_back(std::move(links));
}

template <class... Values>
void Link(g5r_SpecObject& object, const std::string& name,
          const std::vector<g5r_SpecObject*>& targets, Values&&... values)
{
    std::vector<g5r_SpecValue> list;
    (list.push_back(std::forward<Values>(values)), ...);
    LinkValues(object, name, targets, std::move(list));
}

// A point drawn in a drawing detail (2D wireframe, not managed, so shown).
inline g5r_SpecObject& DrawnPoint(rivu_test::SpecObjectStore& store, double x, double y)
{
    g5r_SpecObject& point = store.Add("WF2D.feat", 1);
    rivu_test::SetName(point, "Point");
    AddAttribute(point, "DataBloc", SpecReal(x), SpecReal(y));
    AddAttribute(point, "MngFlgs", rivu_test::SpecChar(0));
    return point;
}

// A reference to an object of the store's own document.
inline g5r_SpecReference Reference(const g5r_SpecObject& target)
{
    g5r_SpecReference reference;
    reference.documentReference = 1;
    reference.objectNumber = target.objectId;
    reference.uuid = Kit_UUID();
    return reference;
}

// Any UUID names the store's document while a test runs; the services
// registered before (the V4 reader's, where it is linked) come back after.
class OwnDocumentServices {
public:
    OwnDocumentServices() : m_before(g5r_v5_state().v4Services)
    {
        g5r_V4Services services;
        services.entityOf = [](const Kit_UUID&) { return 1; };
        g5r_register_v4_services(services);
    }
    ~OwnDocumentServices() { g5r_register_v4_services(m_before); }
    OwnDocumentServices(const OwnDocumentServices&) = delete;
    OwnDocumentServices& operator=(const OwnDocumentServices&) = delete;

private:
    g5r_V4Services m_before;
};

// The kit's trace lines of a test.
class TraceCatcher {
public:
    TraceCatcher() : m_file(std::tmpfile()) { kit_model_state().traceFile = m_file; }
    ~TraceCatcher()
    {
        kit_model_state().traceFile = nullptr;
        std::fclose(m_file);
    }
    std::string Text() const
    {
        std::fflush(m_file);
        std::rewind(m_file);
        std::string text;
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
            text.push_back(static_cast<char>(c));
        return text;
    }

private:
    std::FILE* m_file;
};

// A started session with a test reader, for the factories of components
// and nodes.
class Session {
public:
    bool Start()
    {
        kit_model_state().reset();
        kit_register_reader(0, new TestReader(std::make_shared<TestReaderLog>()));
        Kit_ErrorStatus status = kitNoError;
        m_api = Kit_API::StartAPI(Kit_string((m_folder.Path() + "/").c_str()), status);
        return m_api != nullptr;
    }
    ~Session()
    {
        if (m_api) Kit_API::EndAPI(m_api);
        kit_model_state().reset();
    }

private:
    ScratchFolder m_folder;
    Kit_API* m_api = nullptr;
};

// Builders that make an empty symbol (or fail) and count their calls.
struct FakeBuilders {
    static int& Calls()
    {
        static int calls = 0;
        return calls;
    }
    static const g5r_SpecObject*& LastBlock()
    {
        static const g5r_SpecObject* last = nullptr;
        return last;
    }
    static int Symbol(const g5r_SpecObject* object, Kit_SmartPtr<Kit_2dEntity>& out,
                      const g5r_SpecObject*)
    {
        ++Calls();
        LastBlock() = object;
        out = Kit_Symbol::Create();
        return 0;
    }
    static int Fails(const g5r_SpecObject*, Kit_SmartPtr<Kit_2dEntity>&, const g5r_SpecObject*)
    {
        ++Calls();
        return -1;
    }
};

// A part's annotation set: the set, its 2D view host with an axis system,
// and helpers that add annotations, views and captures.
class FdtSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        g5r_drw_reset_annotation_builders();
        g5r_drw_register_annotation_builder("DrwText", FakeBuilders::Symbol);
        FakeBuilders::Calls() = 0;
        set = &store.Add();
        SetEarly(*set, "CATTPSSet");
        host = &store.Add();
        axis = &store.Add();
        AddAttribute(*axis, "DataBloc", SpecReal(0), SpecReal(1), SpecReal(0), SpecReal(-1),
                     SpecReal(0), SpecReal(0), SpecReal(10), SpecReal(20), SpecReal(30));
        Link(*host, "AbsoluteAxis", {axis});
        engine.kind = 2;
    }
    void TearDown() override { g5r_drw_reset_annotation_builders(); }

    // "SetBloc": value 1 a block whose first value is 1, then the links.
    void LinkSet(const std::vector<g5r_SpecObject*>& entries)
    {
        Link(*set, "SetBloc", entries, SpecInt(0), NestedOf(SpecInt(1)));
    }

    // An annotation of that early type whose block sits below the view
    // host (through a parent), with an offset along the view normal.
    g5r_SpecObject& AddAnnotation(const std::string& early, g5r_SpecObject* under,
                                  double offset = 0.0, const char* late = kTextType)
    {
        g5r_SpecObject& block = store.Add();
        rivu_test::SetName(block, "DrwText");
        if (under != nullptr) {
            g5r_SpecObject& parent = store.Add();
            rivu_test::SetOwners(parent, {under->objectId});
            rivu_test::SetOwners(block, {parent.objectId});
        }
        g5r_SpecObject& annotation = store.Add();
        SetEarly(annotation, early);
        rivu_test::SetName(annotation, late, static_cast<std::int32_t>(++m_numbers));
        Link(annotation, "AnnotBloc", {&block}, NestedOf(SpecReal(offset)));
        blocks.push_back(&block);
        return annotation;
    }

    // A TPS view whose first reference leads to its 2D view.
    g5r_SpecObject& AddView(g5r_SpecObject& target, bool hidden = false)
    {
        g5r_SpecObject& view = store.Add();
        SetEarly(view, "CATTPSView");
        rivu_test::SetName(view, "83ac740f150011d4949b0004ac96129fTopViews", 1);
        view.references.push_back(Reference(target));
        if (hidden) view.Graphics().blanked = 1;
        return view;
    }

    rivu_test::SpecObjectStore store{256};
    OwnDocumentServices services;
    g5r_FdtEngine engine;
    g5r_SpecObject* set = nullptr;
    g5r_SpecObject* host = nullptr;
    g5r_SpecObject* axis = nullptr;
    std::vector<g5r_SpecObject*> blocks;

private:
    int m_numbers = 0;
};

}  // namespace fdt_test
