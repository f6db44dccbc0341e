/*
 * Maps the name of a physical magnitude to the short text of its unit through one constant table,
 * searched from the top. The lookup hands out a pointer into that table. The buffer variant is
 * built on it: it runs the same search, then copies as much of the symbol as fits and closes it
 * with a terminator. Nothing is allocated or changed between calls, so they need no set-up and no
 * particular order.
 */
#include "kit/features/g5r_magnitude_units.h"

#include <algorithm>
#include <cstring>

namespace {

// Both members point to string literals, which live as long as the program, so a symbol handed out
// from a row is not to be freed or written to.
struct UnitSymbol {
    const char* magnitude;
    // Empty, not null, for a magnitude without a unit, because callers read null as an unknown
    // name. DIMENSIONLESS and MODAL_PARTICIPATION_FACTOR are such rows besides the plain types.
    const char* symbol;
};

// First equal name wins; the plain types come first and have no symbol.
const UnitSymbol kUnitSymbols[] = {
    {"Real", ""},
    {"Integer", ""},
    {"String", ""},
    {"Boolean", ""},
    {"LENGTH", "mm"},
    {"ANGLE", "deg"},
    {"TIME", "s"},
    {"MASS", "kg"},
    {"VOLUME", "m3"},
    {"DENSITY", "kg_m3"},
    {"AREA", "m2"},
    {"INERTIAMOMENT", "kgxm2"},
    {"ENERGY", "J"},
    {"FORCE", "N"},
    {"INERTIA", "m4"},
    {"MASSFLOW", "kg_s"},
    {"MOMENT", "Nxm"},
    {"PRESSURE", "N_m2"},
    {"RSTIFNES", "Nxm_rad"},
    {"TEMPRTRE", "Kdeg"},
    {"LINEMASS", "kg_m"},
    {"TSTIFNES", "N_m"},
    {"VOL_FLOW", "m3_s"},
    {"FREQUENCY", "Hz"},
    {"POWER", "W"},
    {"VOLTAGE", "V"},
    {"RESISTANCE", "Ohm"},
    {"COURANT", "A"},
    {"ACCELRTN", "m_s2"},
    {"ANGACCELRTN", "rad_s2"},
    {"ENERGYMEC", "Nxm"},
    {"VOLFORCE", "N_m3"},
    {"SURFACICMASS", "kg_m2"},
    {"SPEED", "m_s"},
    {"LINEARFEEDRATE", "mm_mn"},
    {"ANGULARFEEDRATE", "mm_turn"},
    {"LINEARSPINDLESPEED", "m_mn"},
    {"ANGULARSPINDLESPEED", "turn_mn"},
    {"SURFACICSPINDLESPEED", "mm2_mn"},
    {"MOLE", "mol"},
    {"HEATTRANSFERRESISTANCE", "m2_Keg_W"},
    {"HEATTRANSFER", "W_Kdeg_m2"},
    {"MOLECULARFLOW", "kmol_h"},
    {"MOLECULARDENSITY", "kmol_m3"},
    {"ENTHALPY", "J_kg"},
    {"ENTROPY", "J_kg_Kdeg"},
    {"MOLECULARENTHALPY", "J_kmol"},
    {"MOLECULARENTROPY", "J_kmol_Kdeg"},
    {"HEATCAPACITY", "KJ_kg_Kdeg"},
    {"DYNAMICVISCOSITY", "Nxsec_m2"},
    {"MOLECULARWEIGHT", "kg_kmol"},
    {"ABSOLUTEVISCOSITY", "mPaxs"},
    {"KINEMATICVISCOSITY", "m2_s"},
    {"MASSICFLOW", "ton_hr"},
    {"THERMALCONDUCTIVITY", "W_m_Kdeg"},
    {"RPM", "rpm"},
    {"VELOCITY_OVER_FORCE", "s_T"},
    {"ACCELERATION_OVER_FORCE", "1_T"},
    {"PRESSURE_OVER_FORCE", "1_m2"},
    {"PRESSURE_OVER_NORMAL_VELOCITY", "kg_m2_s"},
    {"PRESSURE_OVER_VOLUME_VELOCITY", "kg_m4_s"},
    {"PULSATION", "rad_s"},
    {"MODAL_DAMPING", "%"},
    {"VISCOUS_DAMPING", "T_s"},
    {"MODAL_PARTICIPATION_FACTOR", ""},
    {"MODAL_MASS", "kgxm2"},
    {"DIMENSIONLESS", ""},
    {"DISPLACEMENT_OVER_FORCE", "s2_kg"},
    {"ACCELERATION_OVER_MOMENT", "1_m_kg"},
    {"VELOCITY_OVER_MOMENT", "s_m_kg"},
    {"DISPLACEMENT_OVER_MOMENT", "s2_m_kg"},
    {"ROTATION_OVER_FORCE", "s2rad_m_kg"},
    {"PULSATION_OVER_FORCE", "sxrad_m_kg"},
    {"ROTATIONAL_ACCELERATION_OVER_FORCE", "rad_m_kg"},
    {"ROTATION_OVER_MOMENT", "s2rad_m2_kg"},
    {"PULSATION_OVER_MOMENT", "sxrad_m2_kg"},
    {"ROTATIONAL_ACCELERATION_OVER_MOMENT", "rad_m2_kg"},
    {"PRESSURE_OVER_MOMENT", "1_m3"},
    {"FORCE_OVER_DISPLACEMENT", "kg_s2"},
    {"FORCE_OVER_ROTATION", "mxkg_s2_rad"},
    {"MOMENT_OVER_DISPLACEMENT", "mxkgs2"},
    {"MOMENT_OVER_ROTATION", "m2kg_s2_rad"},
    {"PRESSURE_OVER_DISPLACEMENT", "kg_s2_m2"},
    {"PRESSURE_OVER_ROTATION", "kg_s2_m_rad"},
    {"FORCE_OVER_VELOCITY", "kg_s"},
    {"FORCE_OVER_PULSATION", "mxkg_s_rad"},
    {"MOMENT_OVER_VELOCITY", "mxkg_s"},
    {"MOMENT_OVER_PULSATION", "m2kg_s_rad"},
    {"PRESSURE_OVER_PULSATION", "kg_s_m_rad"},
    {"FORCE_OVER_ACCELERATION", "kg"},
    {"FORCE_OVER_ROTATIONAL_ACCELERATION", "mxkg_rad"},
    {"MOMENT_OVER_ACCELERATION", "mxkg"},
    {"MOMENT_OVER_ROTATIONAL_ACCELERATION", "m2kg_rad"},
    {"PRESSURE_OVER_ACCELERATION", "kg_m2"},
    {"PRESSURE_OVER_ROTATIONAL_ACCELERATION", "kg_m_rad"},
    {"FORCE_OVER_PRESSURE", "m2"},
    {"MOMENT_OVER_PRESSURE", "m3"},
    {"DISPLACEMENT_OVER_PRESSURE", "m2s2_kg"},
    {"VELOCITY_OVER_PRESSURE", "m2s_kg"},
    {"ACCELERATION_OVER_PRESSURE", "m2_kg"},
    {"ROTATION_OVER_PRESSURE", "radxmxs2_kg"},
    {"PULSATION_OVER_PRESSURE", "radxmxs_kg"},
    {"ROTATIONAL_ACCELERATION_OVER_PRESSURE", "radxm_kg"},
    {"FORCE_OVER_VOLUME_VELOCITY", "kg_m2_s"},
    {"MOMENT_OVER_VOLUME_VELOCITY", "kg_m_s"},
    {"DISPLACEMENT_OVER_VOLUME_VELOCITY", "s_m2"},
    {"VELOCITY_OVER_VOLUME_VELOCITY", "1_m2"},
    {"ACCELERATION_OVER_VOLUME_VELOCITY", "1_m2_s"},
    {"ROTATION_OVER_VOLUME_VELOCITY", "radxs_m3"},
    {"PULSATION_OVER_VOLUME_VELOCITY", "rad_m3"},
    {"ROTATIONAL_ACCELERATION_OVER_VOLUME_VELOCITY", "rad_m3_s"},
    {"FORCE_OVER_VOLUME_ACCELERATION", "kg_m2"},
    {"MOMENT_OVER_VOLUME_ACCELERATION", "kg_m"},
    {"DISPLACEMENT_OVER_VOLUME_ACCELERATION", "s2_m2"},
    {"VELOCITY_OVER_VOLUME_ACCELERATION", "s_m2"},
    {"ACCELERATION_OVER_VOLUME_ACCELERATION", "1_m2"},
    {"ROTATION_OVER_VOLUME_ACCELERATION", "radxs2_m3"},
    {"PULSATION_OVER_VOLUME_ACCELERATION", "radxs_m3"},
    {"ROTATIONAL_ACCELERATION_OVER_VOLUME_ACCELERATION", "rad_m3"},
    {"JERK", "m_s3"},
    {"ANGULARJERK", "rad_s3"},
    {"MOMENTUM", "mxkg_s"},
    {"HERTZSQUARE", "Hz2"},
    {"HERTZCUBE", "Hz3"},
    {"PER_ANGLE", "_deg"},
    {"PER_ANGLE_SQUARE", "_deg2"},
    {"ACOUSTIC_MONOPOLE_AMPLITUDE", "kg_s2"},
    {"ACOUSTIC_DIPOLE_AMPLITUDE", "mxkgs2"},
    {"ACOUSTIC_QUADRUPOLE_AMPLITUDE", "kgxm2_s2"},
    {"VOLUME_ACCELERATION", "m3_s2"},
    {"INTENSITY", "W_m2"},
    {"SQUARE_VELOCITY", "m2_s2"},
    {"SQUARE_PRESSURE", "Pa2"},
    {"FLOW_RESISTIVITY", "Paxs_m2"},
    {"CONVECTIVE_FILM_COEFFICIENT", "W_Kdeg_m2"},
    {"HEAT_RATE", "W"},
    {"HEAT_FLUX", "W_m2"},
    {"ANGULAR_VELOCITY", "turn_mn"},
    {"CUMULATIVE_MOMENT", "Nxmxs"},
    {"LINEIC_ABSORPTION", "_mm"},
};

}  // namespace

// A caller has three results to tell apart: "JERK" gives "m_s3", "Real" gives an empty string, and
// "Length" gives null because the table only has "LENGTH".
const char* g5r_magnitude_unit_symbol_of(const char* magnitude)
{
    // strcmp must not receive a null pointer, so a null name leaves here with the same result as
    // an unknown one.
    if (magnitude == nullptr) return nullptr;
    for (const UnitSymbol& entry : kUnitSymbols) {
        if (std::strcmp(entry.magnitude, magnitude) == 0) return entry.symbol;
    }
    return nullptr;
}

// The result does not tell whether anything was written. A caller who needs to know has to ask
// g5r_magnitude_unit_symbol_of, or prepare the buffer so that an untouched one can be recognised.
int g5r_magnitude_unit_symbol(const char* magnitude, char* buffer, std::size_t size)
{
    const char* symbol = g5r_magnitude_unit_symbol_of(magnitude);
    // A size of 0 has to stop here: size - 1 below would wrap round to the largest size_t value
    // and the terminator would land outside the buffer. In all three cases the buffer keeps its
    // old content.
    if (symbol == nullptr || buffer == nullptr || size == 0) return 1;
    // One byte is held back for the terminator, and a longer symbol is cut without notice. With
    // size 4, "kg_m3" gives min(5, 3) = 3 and the buffer reads "kg_"; with size 12 all 5
    // characters fit.
    const std::size_t length = std::min(std::strlen(symbol), size - 1);
    std::memcpy(buffer, symbol, length);
    // The copied bytes do not include a terminator. The length is at most size - 1, so this index
    // stays inside the buffer, and an empty symbol leaves an empty string.
    buffer[length] = '\0';
    return 1;
}
