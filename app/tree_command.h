// `tree --doc FILE [COMMAND...]`: the CATIA tree control of a host document
// as the control holds it, driven by commands (select, expand, hide, ...)
// given as arguments and, with --interactive, typed on the terminal.
#pragma once

int RunTreeCommand(int argc, char** argv);
