#pragma once

namespace ld {

class MainForm;

void applySlowSpeeds(MainForm &form);    // "慢速"
void applyDefaultSpeeds(MainForm &form); // "恢复默认"
void applyFastSpeeds(MainForm &form);    // "快速"

} // namespace ld
