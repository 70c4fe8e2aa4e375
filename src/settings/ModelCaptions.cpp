/*
 * Holds two fixed caption sets, each built on its first call and then shared by reference. The
 * strings fill the struct by position, so their order must follow the declaration of its fields.
 */
#include "ModelCaptions.h"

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
