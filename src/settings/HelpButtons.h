#pragma once

namespace ld {

class MainForm;

void showGeneralSettingsHelp(MainForm &form); // general settings picture
void showPrizeTableHelp(MainForm &form);      // prize table picture
void showSpeedHelp(MainForm &form);           // speed and remote keys picture

} // namespace ld
