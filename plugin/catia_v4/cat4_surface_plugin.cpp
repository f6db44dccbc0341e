/*
 * Binds the plug-in's surface functions by name to typed pointers and hands out the table;
 * complete() is true once all eight pointers are set, so a caller can test it before calling.
 */
#include "plugin/catia_v4/cat4_surface_plugin.h"

namespace {

void BindSurfaces(Cat4SurfaceFunctions& t)
{
    cat4_bind(t.rdentuse, "rdentuse");
    cat4_bind(t.rdfacedg, "rdfacedg");
    cat4_bind(t.rdvolfac, "rdvolfac");
    cat4_bind(t.utsrfevl, "utsrfevl");
    cat4_bind(t.utplnevl, "utplnevl");
    cat4_bind(t.utedg2pt, "utedg2pt");
    cat4_bind(t.utbcrdat, "utbcrdat");
    cat4_bind(t.utbsrdat, "utbsrdat");
}

}  // namespace

bool Cat4SurfaceFunctions::complete() const
{
    return rdentuse && rdfacedg && rdvolfac && utsrfevl && utplnevl && utedg2pt && utbcrdat &&
           utbsrdat;
}

const Cat4SurfaceFunctions& cat4_fn_surfaces() { return cat4_bound_table(BindSurfaces); }
