// `batch FOLDER --out DIR [--assemblies]`: the plug-in's batch conversion
// run as a user runs it, the console answering its folder browsers and its
// choice of files; one line per file as `import` prints it, then the counts.
#pragma once

int RunBatchCommand(int argc, char** argv);
