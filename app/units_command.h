// rivuduzod units: the units of a host document, millimetres or inches;
// a new or empty document takes the units given.
#pragma once

int RunUnitsCommand(int argc, char** argv);
