// rivuduzod log: the plug-in's log of the last imports, through the
// host's text editor (which prints it).
#pragma once

int RunLogCommand(int argc, char** argv);
