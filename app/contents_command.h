// `contents --doc FILE`: what a saved host document holds, by entity kind,
// by level and by colour, and its stored CATIA tree.
#pragma once

int RunContentsCommand(int argc, char** argv);
