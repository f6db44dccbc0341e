// Presentation objects of the annotation builders, made in memory: styles,
// sub-texts, the drawing's standard, rich-text strings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kit/annotations/kit_oriented_box.h"
#include "kit/base/kit_info.h"
#include "kit/base/kit_val.h"
#include "kit/drawings/g5r_drawing_state.h"
#include "kit/model/kit_entry_list.h"
#include "kit/text/g5r_drawing_text.h"
#include "kit/text/g5r_text_state.h"
#include "tests/support/spec_objects_builder.h"

namespace rivu_test {

// Supplies in-memory spec objects for tests of the annotation builders. Helpers add objects to one
// store and link them by attributes, so a test assembles a style, sub-texts and a standard and
// passes the top object to a builder. Global drawing state, text state and the entry list are
// cleared when a test ends.
inline constexpr double kBuilderTol = 1e-9;

class FdtBuilderTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_free_entry_list();
        g5r_text_register_hooks();
    }
    void TearDown() override
    {
        g5r_drawing_state().reset();
        g5r_text_state().reset();
        kit_free_entry_list();
    }

    g5r_SpecObject& Classed(const std::string& className)
    {
        // Callers hold this reference while more objects are added, so the store must keep its
        // objects in place as it grows.
        g5r_SpecObject& object = m_store.Add();
        SetName(object, className);
        return object;
    }
    g5r_SpecObject& Style(double height, const std::string& font = "ROM1")
    {
        g5r_SpecObject& style = m_store.Add();
        AddAttribute(style, "PoliceName", SpecText(font));
        AddAttribute(style, "CharHeight", SpecReal(height));
        return style;
    }
    g5r_SpecObject& Literal(const std::string& text)
    {
        g5r_SpecObject& parameter = m_store.Add();
        SetLiteralValue(parameter, 6, SpecText(text));
        return parameter;
    }
    // A sub-text showing the string.
    g5r_SpecObject& Subtext(const std::string& text)
    {
        g5r_SpecObject& subtext = m_store.Add();
        AddAttribute(subtext, "TextString", SpecLink(Literal(text)));
        return subtext;
    }
    // A sub-text that leads to no string.
    g5r_SpecObject& BrokenSubtext()
    {
        g5r_SpecObject& subtext = m_store.Add();
        // An integer stands where Subtext puts a link, so there is no parameter to follow.
        AddAttribute(subtext, "TextString", SpecInt(4));
        return subtext;
    }
    // The drawing's standard; a second call renames it.
    void Standard(const std::string& name)
    {
        if (m_standard == nullptr) {
            m_standard = &Classed("DrwStandard");
            AddAttribute(*m_standard, "ParentName", SpecText(name));
            return;
        }
        // Renaming relies on ParentName being the last attribute of the object. Writing in place
        // keeps a single standard in the store when a test loops over several names.
        m_standard->attributes.back()->values[0] = SpecText(name);
    }
    static g5r_SpecValue V4Element()
    {
        g5r_SpecReference reference;
        reference.objectNumber = 7;
        return g5r_SpecValue::Reference(reference);
    }
    static std::string Rtf(const std::string& text, int size = 3500)
    {
        // The blank after the colour number ends that control word, so text starting with a digit
        // is not read as part of it.
        return "{{\\fonttbl{\\f1 ROM1;}}{\\colortbl;\\red0\\green0\\blue0;}{\\f1\\fs" +
               std::to_string(size) + "\\cf1 " + text + "}}";
    }
    static double Real(const Kit_SmartPtr<Kit_Info>& info, const char* key)
    {
        Kit_Val v;
        // -99 lies far from the heights tests expect, so a missing record or key fails the
        // comparison.
        if (!info || info->GetValue(key, v) != kitNoError) return -99.0;
        Kit_StatusValue status;
        return v.GetDouble(status);
    }

    SpecObjectStore m_store;
    g5r_SpecObject* m_standard = nullptr;
};

inline Kit_string Wide(const std::u16string& text) { return Kit_string(text.c_str()); }

}  // namespace rivu_test
