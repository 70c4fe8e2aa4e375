/*
 * Brings the form in line with its selected model, win probability and win style.
 */
#pragma once

namespace ld {

class MainForm;

void applyModel(MainForm &form);
void applyWinProbability(MainForm &form);
void applyWinStyle(MainForm &form);

} // namespace ld
