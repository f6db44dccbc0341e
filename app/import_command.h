// `import FILE... --doc OUT`: each file read by the plug-in as the host's
// File Open would, one line per file, the host document saved.
#pragma once

int RunImportCommand(int argc, char** argv);
