#pragma once
class MainForm;

// "保存脱机设置文件": the settings frame of the ordinary models, raw bytes, into a
// ".txt" file of the operator's choosing. A field that does not convert throws
// ConversionError before anything is written.
void writeOfflineFile(MainForm &form);
