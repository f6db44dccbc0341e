// The questions an import puts to the user while it runs. Each shows its
// dialog over the import's progress window and copies the answer back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// V5 import. Cancel throws UserAbortException.
void cat_AskImportLevel(int& level, std::string& level_name);
// cancelled is true when the dialog did not end with OK.
void cat_AskParts(std::vector<std::string>& part_names, bool& cancelled,
                  const std::vector<std::uint8_t>& readable);
void cat_AskScaling(bool& scale);
// Stores the answer in solid_degraded_mode and solid_degraded_mode_ask_user
// and writes the settings file.
void cat_AskSolidDegradedMode();
// The axis dialog over the stored axis systems; the answers are written
// back into the three values (the axis settings) and the axes created.
void cat_AskAxes(int& level, unsigned char& colour, double& size);

// V4 side.
void cat_AskPartsV4(std::vector<std::string>& part_names, bool& cancelled);
// With reuse, the answer kept from the last question is taken unasked.
void cat_AskScalingV4(bool& scale, bool model_in_inches, bool reuse);
void cat_ShowComment(const std::string& comment);

// True when the part is to be scaled to the host's units. The third choice
// switches the host's units to the part's and does not scale.
bool AskScaling(bool part_in_mm);

// Forgets the kept V4 scaling answer.
void ResetImportCallbacks();
