// `export --doc DOC FILE.model`: the host document written out as a CATIA V4
// model through the plug-in's V4 write, as the host's File Save As V4 would;
// one line says what was written.
#pragma once

int RunExportCommand(int argc, char** argv);
