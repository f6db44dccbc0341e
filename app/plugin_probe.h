// `rivuduzod probe`: the host knows nothing of CATIA files, so the command
// hands its arguments to the plug-in's cat_ProbeFiles, which reads them.
#pragma once

// argv[0] is "probe", then its arguments and the common options, of which
// only --plugin counts: no host document, no m_open. The probe's exit code,
// or 3 when the plug-in cannot be loaded or has no probe.
int RunPluginProbe(int argc, char** argv);
