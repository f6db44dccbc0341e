#include "kit/cgm/g5r_cgm_record_senses.h"

#include "kit/cgm/g5r_cgm_reader.h"
#include "kit/cgm/g5r_cgm_record_cursor.h"

using Pcatiav5r::Binary::g5r_format;
using Pcatiav5r::Binary::g5r_ReadError;

std::int32_t g5r_cgm_read_face_sense(g5r_CgmReader& reader, std::int32_t shell, std::int32_t index,
                                     bool singleFaceShells)
{
    g5r_CgmObject* object = reader.LoadObject(shell);
    if (!object || index < 0) return -1;
    g5r_CgmShellFaceSense sense;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        if (in.AtEnd()) return -1;
        g5r_cgm_layout_shell_face_sense(in, static_cast<std::uint32_t>(index), sense);
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("face senses of shell %d: ", shell) + error.what());
        return -1;
    }
    if (!sense.listed) {
        reader.Problem(g5r_format("face senses of shell %d: kind %d not known, face %d taken forward",
                                  shell, sense.kind, index));
        return -1;
    }
    if (sense.kind == 3 && object->children.size() <= 1 && !singleFaceShells) return -1;
    return sense.word == 1 ? 0 : 1;
}

bool g5r_cgm_read_loop_senses(g5r_CgmReader& reader, std::int32_t loop, g5r_CgmLoopSenses& senses)
{
    senses = g5r_CgmLoopSenses{};
    g5r_CgmObject* object = reader.LoadObject(loop);
    if (!object) return false;
    try {
        g5r_CgmRecordCursor in(reader, *object);
        // A loop without data says nothing: its coedges run with their curves.
        if (in.AtEnd()) return false;
        return g5r_cgm_layout_loop(in, static_cast<std::uint32_t>(object->children.size() / 2),
                                   senses);
    } catch (const g5r_ReadError& error) {
        reader.Problem(g5r_format("senses of loop %d: ", loop) + error.what());
        senses = g5r_CgmLoopSenses{};
        return false;
    }
}

bool g5r_cgm_coedge_against_pcurve(const g5r_CgmLoopSenses& senses, std::int32_t n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= senses.entries.size()) return false;
    const g5r_CgmLoopEntry& entry = senses.entries[static_cast<std::size_t>(n)];
    // From R21 the third bit (the coedge along its edge) alone: a p-curve
    // bounded between its edge's vertices mostly runs with the edge; the
    // second bit, mostly 1, makes the product agree with real loops a little
    // less often.
    if (senses.bits) return entry.loop != 1;
    return std::int32_t{entry.coedge} * std::int32_t{entry.loop} != 1;
}
