// rivuduzod version: the program's version, the plug-in's version text and
// the host protocol it follows.
#pragma once

int RunVersionCommand(int argc, char** argv);
