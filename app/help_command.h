// rivuduzod help: after the usage, the plug-in's help file, opened through
// the user-interface service (the console prints its path).
#pragma once

int RunPluginHelp(int argc, char** argv);
