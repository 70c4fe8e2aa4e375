#include "form/Model.h"

namespace ld {

const ModelCaptions &ModelCaptions::firstSet()
{
    static const ModelCaptions set{
        QStringLiteral("播放开机音乐'0200XXXX.mp3'"), QStringLiteral("播开起始音乐'0201XXX.mp3'"),
        QStringLiteral("播放跳动音乐'0202XXX.mp3'"),  QStringLiteral("播放中奖音乐'0nnnXXXX.mp3'"),
        QStringLiteral("播放广告音乐'0204XXXX.mp3'"), QStringLiteral("关闭数码管")};
    return set;
}

const ModelCaptions &ModelCaptions::secondSet()
{
    static const ModelCaptions set{
        QStringLiteral("播开机音乐:'/01/200*.mp3'"), QStringLiteral("播开始音乐:'/01/201*.mp3'"),
        QStringLiteral("播跳动音乐:'/01/202*.mp3'"), QStringLiteral("播中奖音乐:'/01/nnn*.mp3'"),
        QStringLiteral("播放广告:/02/* 目录下音乐"), QStringLiteral("抽奖蜂鸣器")};
    return set;
}

const ModelInfo *modelTable()
{
    static const ModelInfo table[ModelCount] = {
        {Model::LD100, QStringLiteral("LD-100"), 100, false, true, &ModelCaptions::firstSet()},
        {Model::LD12, QStringLiteral("LD-12"), 12, false, false, &ModelCaptions::firstSet()},
        {Model::LD14, QStringLiteral("LD-14"), 14, false, false, &ModelCaptions::firstSet()},
        {Model::LD16MP3, QStringLiteral("LD-16_MP3"), 100, false, true, &ModelCaptions::secondSet()},
        {Model::CP01, QStringLiteral("LD-CP01(彩票)"), 100, true, true, nullptr},
        {Model::CP02, QStringLiteral("LD-CP02(刮刮乐)"), 100, true, true, nullptr},
    };
    return table;
}

const ModelInfo &modelInfo(Model model)
{
    return modelTable()[int(model)];
}

std::optional<Model> modelAt(int listPosition)
{
    if (listPosition < 0 || listPosition >= ModelCount)
        return std::nullopt;
    return Model(listPosition);
}

bool isTicketModel(std::optional<Model> model)
{
    return model && modelInfo(*model).ticket;
}

} // namespace ld
