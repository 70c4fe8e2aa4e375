#pragma once
class MainForm;

void BitBtn9Click(MainForm &form);  // general settings picture
void BitBtn8Click(MainForm &form);  // prize table picture
void BitBtn10Click(MainForm &form); // speed and remote keys picture
