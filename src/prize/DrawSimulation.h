#pragma once
class MainForm;

int NextSimLane(MainForm &form, int laneCount);
void BitBtn5Click(MainForm &form); // "测试概率"
void BitBtn6Click(MainForm &form); // "清除数据"
