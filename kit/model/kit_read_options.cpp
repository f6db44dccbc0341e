/*
 * Finds the read options in force, writes their defaults and manages the record a session owns.
 * The static getters and setters go through Current(), which yields the slot of the session's
 * holder, or a process-wide slot when there is no session. The holder creates its options on first
 * access, so a session's slot is filled by the time a reader looks at it.
 */
#include "kit/model/kit_read_options.h"

#include "kit/model/kit_api.h"
#include "kit/model/kit_model_state.h"

Kit_ReadOptions** Kit_ReadOptions::Current()
{
    Kit_API* api = Kit_API::GetInstance();
    if (!api) return &kit_model_state().optionsOutsideSession;
    return api->GetReadOptionsHolder().OptionsSlot();
}

int Kit_ReadOptions::SetDefaults(Kit_ReadOptions* options)
{
    // Null means the current options; outside a session these may be missing too, and then nothing
    // is written.
    if (!options) options = *Current();
    if (!options) return 0;
    *options = Kit_ReadOptions{};
    // The assignment above has set every field to zero, so only defaults other than zero are
    // listed from here on.
    options->dimensionValuesUnscaled = 1;
    options->wireframeSecondBuild = 1;
    options->leaderEndAdjust = 1;
    options->unitSurfaceRanges = 1;
    options->cgmBuildCheck = 1;
    options->dimensionTextMode = 2;
    options->correspExtraPass = 1;
    options->allObjectsReferenced = 1;
    options->skipKinematics = 1;
    options->hiddenEntitiesMode = -1;
    options->numberFormatPrecision = 10;
    options->curveSampleCount = 50;
    options->approximationCount = 10;
    options->nurbsSurfaceExtraStep = 1;
    options->searchLinkedDocuments = 1;
    options->translateAgain = 1;
    options->dimensionSourceMode = 2;
    return 0;
}

// Drops the pointer used outside a session without deleting its target; a session's own options
// are untouched.
void Kit_ReadOptions::ResetCurrent() { kit_model_state().optionsOutsideSession = nullptr; }

void Kit_ReadOptions::Free(Kit_ReadOptions*& options)
{
    delete options;
    options = nullptr;
}

Kit_ReadOptions* Kit_ReadOptions::SetBuildDimensionPresentation(int value)
{
    Kit_ReadOptions* options = *Current();
    // Values other than 0 and 1 leave the field as it was, and the options are returned all the
    // same.
    if (options && (value == 0 || value == 1))
        options->buildDimensionPresentation = static_cast<uint8_t>(value);
    return options;
}

int Kit_ReadOptions::GetSymbolFontOption()
{
    const Kit_ReadOptions* options = *Current();
    return options ? options->symbolFontOption : 0;
}

int Kit_ReadOptions::GetHiddenEntitiesMode()
{
    const Kit_ReadOptions* options = *Current();
    // Without options the answer is -1, the same value that SetDefaults writes.
    return options ? options->hiddenEntitiesMode : -1;
}

int Kit_ReadOptions::GetLanguage()
{
    const Kit_ReadOptions* options = *Current();
    return options ? options->language : 0;
}

Kit_ReadOptionsHolder::~Kit_ReadOptionsHolder()
{
    if (!record_) return;
    // The record holds a plain pointer, so the options must be freed before the record that leads
    // to them.
    Kit_ReadOptions::Free(record_->options);
    delete record_;
}

void Kit_ReadOptionsHolder::Allocate()
{
    if (!record_) record_ = new Record;
    if (!record_->options) record_->options = new Kit_ReadOptions{};
    Kit_ReadOptions::SetDefaults(record_->options);
    record_->isDefault = 1;
}

void Kit_ReadOptionsHolder::Reset()
{
    if (record_ && record_->options) Kit_ReadOptions::SetDefaults(record_->options);
}

bool Kit_ReadOptionsHolder::IsDefault() const { return record_ && record_->isDefault != 0; }

Kit_ReadOptions** Kit_ReadOptionsHolder::OptionsSlot()
{
    // Also covers options freed through the slot: Free leaves null there, and the next access
    // allocates new defaults.
    if (!record_ || !record_->options) Allocate();
    return &record_->options;
}
