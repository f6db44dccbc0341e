/*
 * Keeps the one state behind a function-local static, built on first use, so the table getter and
 * setter see what reset() clears.
 */
#include "kit/spec/g5r_spec_link_state.h"

#include "kit/spec/g5r_cgm_table.h"
#include "kit/spec/g5r_corresp_reader.h"

// Defined here, where the Corresp reader's full type is included, because unique_ptr needs it to
// delete.
g5r_SpecLinkState::g5r_SpecLinkState() = default;
g5r_SpecLinkState::~g5r_SpecLinkState() = default;

void g5r_SpecLinkState::reset()
{
    corresp.reset();
    cgmTable = nullptr;
    faceColours.clear();
    featureTreeRoot = nullptr;
    currentFeatureNode = nullptr;
    specLoaded = false;
    visibilityRead = false;
    treeRefused = false;
}

g5r_SpecLinkState& g5r_spec_link_state()
{
    static g5r_SpecLinkState state;
    return state;
}

g5r_CgmObjectTable* g5r_cgm_table() { return g5r_spec_link_state().cgmTable; }

void g5r_cgm_table_set(g5r_CgmObjectTable* table) { g5r_spec_link_state().cgmTable = table; }
