// rivuduzod help: the usage, then the plug-in's help file, opened through
// the user-interface service (the console prints its path).
#pragma once

int RunHelpCommand(int argc, char** argv);
