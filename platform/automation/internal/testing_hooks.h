// Testing hooks of the automation layer: they change process-wide state that a front end
// sets otherwise (the settings through the file TARVELIN_SETTINGS names, the clock never).
// Not installed; tests call them while no other thread reads that state.
#pragma once

#include <functional>
#include <string>

#include "platform/automation/ole_date.h"

namespace automation {

// Replaces the process's settings by those of `path` (raises as Settings::Get() would,
// leaving the previous settings in place), or goes back to the state before the first
// Settings::Get() (the next one reads TARVELIN_SETTINGS again). References obtained earlier
// stay valid.
void LoadSettingsForTesting(const std::string& path);
void ResetSettingsForTesting();

// Replaces the clock of Now and Today; an empty function restores the wall clock.
void SetClockForTesting(std::function<OleDate()> clock);

}  // namespace automation
