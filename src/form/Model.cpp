/*
 * Holds the fixed table of controller models and the steps from a list position to a table row.
 * modelAt checks a raw position and yields a Model or nothing; modelInfo then uses that Model as
 * an index without a further check, and isTicketModel accepts modelAt's result as it is.
 */
#include "form/Model.h"

namespace ld {

ModelCaptions ModelCaptions::firstSet()
{
    return {tr("播放开机音乐'0200XXXX.mp3'"), tr("播开起始音乐'0201XXX.mp3'"),  tr("播放跳动音乐'0202XXX.mp3'"),
            tr("播放中奖音乐'0nnnXXXX.mp3'"), tr("播放广告音乐'0204XXXX.mp3'"), tr("关闭数码管")};
}

ModelCaptions ModelCaptions::secondSet()
{
    return {tr("播开机音乐:'/01/200*.mp3'"), tr("播开始音乐:'/01/201*.mp3'"), tr("播跳动音乐:'/01/202*.mp3'"),
            tr("播中奖音乐:'/01/nnn*.mp3'"), tr("播放广告:/02/* 目录下音乐"), tr("抽奖蜂鸣器")};
}

const ModelInfo *modelTable()
{
    // Rows must follow the enum's values: CP01 is 4, so it has to be the fifth row. Ticket models
    // have a null captions pointer, to be tested before calling.
    static const ModelInfo table[ModelCount] = {
        {Model::LD100, QStringLiteral("LD-100"), 100, false, true, &ModelCaptions::firstSet},
        {Model::LD12, QStringLiteral("LD-12"), 12, false, false, &ModelCaptions::firstSet},
        {Model::LD14, QStringLiteral("LD-14"), 14, false, false, &ModelCaptions::firstSet},
        {Model::LD16MP3, QStringLiteral("LD-16_MP3"), 100, false, true, &ModelCaptions::secondSet},
        {Model::CP01, QStringLiteral(QT_TRANSLATE_NOOP("ld::MainForm", "LD-CP01(彩票)")), 100, true, true, nullptr},
        {Model::CP02, QStringLiteral(QT_TRANSLATE_NOOP("ld::MainForm", "LD-CP02(刮刮乐)")), 100, true, true, nullptr},
    };
    return table;
}

const ModelInfo &modelInfo(Model model)
{
    return modelTable()[int(model)];
}

std::optional<Model> modelAt(int listPosition)
{
    // With six models, 0..5 pass; -1 and 6 give no model.
    if (listPosition < 0 || listPosition >= ModelCount)
        return std::nullopt;
    return Model(listPosition);
}

bool isTicketModel(std::optional<Model> model)
{
    return model && modelInfo(*model).ticket;
}

} // namespace ld
