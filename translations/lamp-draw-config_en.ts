<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ld::AdvancedMode</name>
    <message>
        <source>密码错误，请重新输入</source>
        <translation>Wrong password, please try again</translation>
    </message>
    <message>
        <source>新密码不能为空，密码未修改。</source>
        <translation>The new password must not be empty; the password was not changed.</translation>
    </message>
    <message>
        <source>两次输入的新密码不一致，密码未修改。</source>
        <translation>The two new passwords differ; the password was not changed.</translation>
    </message>
    <message>
        <source>
密码未修改。</source>
        <translation>
The password was not changed.</translation>
    </message>
    <message>
        <source>高级设置密码已修改。</source>
        <translation>The advanced settings password was changed.</translation>
    </message>
</context>
<context>
    <name>ld::ConversionError</name>
    <message>
        <source>“%1”的值 &apos;%2&apos; 不是有效的整数</source>
        <translation>The value &apos;%2&apos; of “%1” is not a valid integer</translation>
    </message>
</context>
<context>
    <name>ld::DrawSimulation</name>
    <message>
        <source>“%1”的值 &apos;%2&apos; 不在 0 到 %3 之间，无法模拟抽奖。</source>
        <translation>The value &apos;%2&apos; of “%1” is not between 0 and %3; the draws cannot be simulated.</translation>
    </message>
    <message>
        <source>OK！共模拟次数：</source>
        <translation>OK! Draws simulated: </translation>
    </message>
    <message>
        <source>模拟抽奖报错! 共抽次数：</source>
        <translation>Simulated draws failed! Draws: </translation>
    </message>
    <message>
        <source>清除数据：把每一路的中奖总数、放奖起始数和最小放奖间隔都设为 0？</source>
        <translation>Clear data: set the win total, release start and minimum release interval of every lane to 0?</translation>
    </message>
</context>
<context>
    <name>ld::FileMessages</name>
    <message>
        <source>读取配置文件config.ini失败!</source>
        <translation>Reading the settings file config.ini failed!</translation>
    </message>
    <message>
        <source>写入配置文件config.ini失败!</source>
        <translation>Writing the settings file config.ini failed!</translation>
    </message>
    <message>
        <source>写入文件失败!</source>
        <translation>Writing the file failed!</translation>
    </message>
    <message>
        <source>写入文件成功!</source>
        <translation>File written!</translation>
    </message>
    <message>
        <source>%1 的值 %2 不在列表中，仍为 %3</source>
        <translation>%1=%2 is not in its list; kept %3</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>（另有 %1 项）</source>
        <translation> (and %1 more)</translation>
    </message>
</context>
<context>
    <name>ld::HalfReadSettings</name>
    <message>
        <source>仍按窗口现在显示的设置发送吗？</source>
        <translation>Send the settings as the window shows them?</translation>
    </message>
    <message>
        <source>仍按窗口现在显示的设置保存脱机设置文件吗？</source>
        <translation>Write the offline settings file with the settings as the window shows them?</translation>
    </message>
    <message>
        <source>设置文件 %1 没有读完：%2 的值未能转换（%3）。
它后面的设置不是文件里的值，而是读取前窗口里的值。

%4</source>
        <translation>The settings file %1 was not read to the end: the value of %2 did not convert (%3).
The settings after it are not the file&apos;s values but those the window held before the read.

%4</translation>
    </message>
</context>
<context>
    <name>ld::HelpWindow</name>
    <message>
        <source>设置帮助</source>
        <translation>Setup help</translation>
    </message>
</context>
<context>
    <name>ld::MachineNameDialog</name>
    <message>
        <source>机器名称</source>
        <translation>Machine name</translation>
    </message>
    <message>
        <source>第一次使用此连接（%1）。
请为这台机器命名，账本按此名称记录：</source>
        <translation>This connection (%1) is used for the first time.
Name this machine; the ledger records under this name:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ld::MainForm</name>
    <message>
        <source>LD-CP01(彩票)</source>
        <translation>LD-CP01 (lottery)</translation>
    </message>
    <message>
        <source>LD-CP02(刮刮乐)</source>
        <translation>LD-CP02 (scratch)</translation>
    </message>
    <message>
        <source>欢迎使用可编程抽奖控制器</source>
        <translation>Welcome to the programmable prize-draw controller</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>控制器型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>进入</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>常规设置</source>
        <translation>General settings</translation>
    </message>
    <message>
        <source>开机效果:</source>
        <translation>Power-on:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>内置效果</source>
        <translation>Built-in</translation>
    </message>
    <message>
        <source>抽奖效果:</source>
        <translation>Draw:</translation>
    </message>
    <message>
        <source>流水亮</source>
        <translation>Chase</translation>
    </message>
    <message>
        <source>随机闪</source>
        <translation>Flicker</translation>
    </message>
    <message>
        <source>随机多闪</source>
        <translation>Flicker+</translation>
    </message>
    <message>
        <source>流水前闪3次</source>
        <translation>Flash, run</translation>
    </message>
    <message>
        <source>常亮</source>
        <translation>Lit</translation>
    </message>
    <message>
        <source>常亮中奖</source>
        <translation>Winner lit</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
    <message>
        <source>中奖效果:</source>
        <translation>Win effect:</translation>
    </message>
    <message>
        <source>闪灯</source>
        <translation>Flashing</translation>
    </message>
    <message>
        <source>闲时效果：</source>
        <translation>Idle effect:</translation>
    </message>
    <message>
        <source>全灯灭</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>演示抽奖</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>全灯亮</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>匀速转灯</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>走马灯</source>
        <translation>Marquee</translation>
    </message>
    <message>
        <source>超时时间：</source>
        <translation>Time-out:</translation>
    </message>
    <message>
        <source>流水追光：</source>
        <translation>Chase light:</translation>
    </message>
    <message>
        <source>运行选项：</source>
        <translation>Run option:</translation>
    </message>
    <message>
        <source>抽奖路数:</source>
        <translation>Lanes:</translation>
    </message>
    <message>
        <source>中奖样式:</source>
        <translation>Win style:</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Cycle</translation>
    </message>
    <message>
        <source>累加</source>
        <translation>Add up</translation>
    </message>
    <message>
        <source>中奖概率:</source>
        <translation>Win odds:</translation>
    </message>
    <message>
        <source>随机</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>断电保存:</source>
        <translation>Retain:</translation>
    </message>
    <message>
        <source>启动方式:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>单击启动</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>双击启动</source>
        <translation>Double</translation>
    </message>
    <message>
        <source>停止方式：</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>中奖概率</source>
        <translation>Win odds</translation>
    </message>
    <message>
        <source>抽奖参数重置总数</source>
        <translation>Reset total of the draw counters</translation>
    </message>
    <message>
        <source>彩票模式设置</source>
        <translation>Ticket mode settings</translation>
    </message>
    <message>
        <source>模式%1 </source>
        <translation>Mode %1 </translation>
    </message>
    <message>
        <source>所有灯灭</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>所有灯亮</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>单灯流水</source>
        <translation>Run 1</translation>
    </message>
    <message>
        <source>三灯流水</source>
        <translation>Run 3</translation>
    </message>
    <message>
        <source>四灯流水</source>
        <translation>Run 4</translation>
    </message>
    <message>
        <source>六灯流水</source>
        <translation>Run 6</translation>
    </message>
    <message>
        <source>拖尾流水</source>
        <translation>Trail</translation>
    </message>
    <message>
        <source>随机闪动</source>
        <translation>Flicker</translation>
    </message>
    <message>
        <source>全灯常灭</source>
        <translation>All off</translation>
    </message>
    <message>
        <source>全灯常亮</source>
        <translation>All on</translation>
    </message>
    <message>
        <source>匀速流水</source>
        <translation>Even run</translation>
    </message>
    <message>
        <source>全灯跑马</source>
        <translation>Marquee</translation>
    </message>
    <message>
        <source>红球总数</source>
        <translation>red balls</translation>
    </message>
    <message>
        <source>红球出奖数</source>
        <translation>red balls drawn</translation>
    </message>
    <message>
        <source>蓝球总数</source>
        <translation>blue balls</translation>
    </message>
    <message>
        <source>蓝球出奖数</source>
        <translation>blue balls drawn</translation>
    </message>
    <message>
        <source>手动抽奖:第一次按抽奖键开始启动抽奖效果，第二次按抽奖按键后开始出奖并停止</source>
        <translation>Manual draw: the first press of the draw key starts the draw effect, the second draws and stops</translation>
    </message>
    <message>
        <source>自动下载</source>
        <translation>Auto fetch</translation>
    </message>
    <message>
        <source>速度设置</source>
        <translation>Speed settings</translation>
    </message>
    <message>
        <source>加速值:</source>
        <translation>Acceleration:</translation>
    </message>
    <message>
        <source>减速值:</source>
        <translation>Deceleration:</translation>
    </message>
    <message>
        <source>加减步数:</source>
        <translation>Speed steps:</translation>
    </message>
    <message>
        <source>保持圈数:</source>
        <translation>Hold rounds:</translation>
    </message>
    <message>
        <source>最快速度:</source>
        <translation>Fastest:</translation>
    </message>
    <message>
        <source>最慢速度:</source>
        <translation>Slowest:</translation>
    </message>
    <message>
        <source>初始速度:</source>
        <translation>Initial:</translation>
    </message>
    <message>
        <source>遥控下一次抽出指定奖</source>
        <translation>Remote: next draw wins</translation>
    </message>
    <message>
        <source>Key%1: 第%2个</source>
        <translation>Key%1: no. %2</translation>
    </message>
    <message>
        <source>VK-抽奖控制器设置软件v2.0</source>
        <translation>VK prize-draw controller settings v2.0</translation>
    </message>
</context>
<context>
    <name>ld::MainWindow</name>
    <message>
        <source>串口已打开</source>
        <translation>Serial port open</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>Serial port closed</translation>
    </message>
    <message>
        <source>发送设置</source>
        <translation>Send settings</translation>
    </message>
    <message>
        <source>修改密码</source>
        <translation>Change password</translation>
    </message>
    <message>
        <source>串口号刷新---&gt;</source>
        <translation>Refresh ports ---&gt;</translation>
    </message>
    <message>
        <source>查询实时数据</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>无法保存界面语言的选择：%1</source>
        <translation>The language choice could not be saved: %1</translation>
    </message>
    <message>
        <source>下次启动本程序时，界面将使用英文（English）。</source>
        <translation>The window will be in English from the next start of the program.</translation>
    </message>
    <message>
        <source>下次启动本程序时，界面将使用中文。</source>
        <translation>The window will be in Chinese (中文) from the next start of the program.</translation>
    </message>
    <message>
        <source>测试概率</source>
        <translation>Test odds</translation>
    </message>
    <message>
        <source>清除数据</source>
        <translation>Clear data</translation>
    </message>
    <message>
        <source>保存脱机设置文件</source>
        <translation>Save offline file</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>调取设置</source>
        <translation>Load settings</translation>
    </message>
    <message>
        <source>抽奖参数重置总数一般设置成最大65,535:</source>
        <translation>Reset total, usually the largest, 65,535:</translation>
    </message>
    <message>
        <source>抽</source>
        <translation>At</translation>
    </message>
    <message>
        <source>次奖后停止出奖:</source>
        <translation>draws stop awarding:</translation>
    </message>
    <message>
        <source>中奖概率 编辑值</source>
        <translation>Win odds edit value</translation>
    </message>
    <message>
        <source>红球总数/出奖数</source>
        <translation>Red total/drawn</translation>
    </message>
    <message>
        <source>蓝球总数/出奖数</source>
        <translation>Blue total/drawn</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>模式%1 追加</source>
        <translation>Mode %1 add</translation>
    </message>
    <message>
        <source>中奖音频：放01/目录内</source>
        <translation>Win sounds: in folder 01/</translation>
    </message>
    <message>
        <source>结束音频：211.mp3</source>
        <translation>End sound: 211.mp3</translation>
    </message>
    <message>
        <source>抽奖音频文件： 放01 目录内</source>
        <translation>Draw sound files: in folder 01</translation>
    </message>
    <message>
        <source>音频文件：</source>
        <translation>Sound file:</translation>
    </message>
    <message>
        <source>超时音频：放02/目录内，循环播放所有mp3</source>
        <translation>Time-out sounds: in folder 02/, all mp3 in a loop</translation>
    </message>
    <message>
        <source>打开设置文件</source>
        <translation>Open settings file</translation>
    </message>
    <message>
        <source>保存设置文件</source>
        <translation>Save settings file</translation>
    </message>
    <message>
        <source>下载数据</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>实时数据</source>
        <translation>Live data</translation>
    </message>
    <message>
        <source>步</source>
        <translation>steps</translation>
    </message>
    <message>
        <source>圈</source>
        <translation>laps</translation>
    </message>
    <message>
        <source>慢速</source>
        <translation>Slow</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>快速</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>较早的行已从此处删去，统计数据仍全部保留在“%1”中。</source>
        <translation>Earlier lines were removed from here; every statistic is still in “%1”.</translation>
    </message>
    <message>
        <source>账本写入失败：%1（%2），%3 条记录暂存内存，稍后写入</source>
        <translation>Ledger write failed: %1 (%2); %3 record(s) wait in memory and will be written later</translation>
    </message>
    <message>
        <source>系统未提供用户数据文件夹</source>
        <translation>the system names no per-user folder</translation>
    </message>
    <message>
        <source>不是 SQLite 数据库</source>
        <translation>not an SQLite database</translation>
    </message>
    <message>
        <source>是其他程序的数据库</source>
        <translation>another program&apos;s database</translation>
    </message>
    <message>
        <source>文件已损坏：%1</source>
        <translation>the file is damaged: %1</translation>
    </message>
    <message>
        <source>来自本工具的更新版本（版本 %1）</source>
        <translation>written by a newer version of this tool (version %1)</translation>
    </message>
    <message>
        <source>账本未记录：无法使用 %1（%2），文件保持原样</source>
        <translation>Ledger not kept: cannot use %1 (%2); the file was left as it was</translation>
    </message>
    <message>
        <source>账本文件…</source>
        <translation>Ledger file…</translation>
    </message>
    <message>
        <source>账本 (*.sqlite)|*.sqlite|所有文件 (*.*)|*.*</source>
        <translation>Ledger (*.sqlite)|*.sqlite|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>无法保存账本文件的选择：%1</source>
        <translation>Could not save the choice of ledger file: %1</translation>
    </message>
    <message>
        <source>账本文件：%1</source>
        <translation>Ledger file: %1</translation>
    </message>
    <message>
        <source>机器：%1</source>
        <translation>Machine: %1</translation>
    </message>
    <message>
        <source>右键单击此处可选择界面语言（Language）和账本文件</source>
        <translation>Right-click here to choose the language (语言) and the ledger file</translation>
    </message>
</context>
<context>
    <name>ld::ModelCaptions</name>
    <message>
        <source>播放开机音乐&apos;0200XXXX.mp3&apos;</source>
        <translation>Power-on &apos;0200XXXX.mp3&apos;</translation>
    </message>
    <message>
        <source>播开起始音乐&apos;0201XXX.mp3&apos;</source>
        <translation>Start &apos;0201XXX.mp3&apos;</translation>
    </message>
    <message>
        <source>播放跳动音乐&apos;0202XXX.mp3&apos;</source>
        <translation>Running &apos;0202XXX.mp3&apos;</translation>
    </message>
    <message>
        <source>播放中奖音乐&apos;0nnnXXXX.mp3&apos;</source>
        <translation>Win &apos;0nnnXXXX.mp3&apos;</translation>
    </message>
    <message>
        <source>播放广告音乐&apos;0204XXXX.mp3&apos;</source>
        <translation>Advert &apos;0204XXXX.mp3&apos;</translation>
    </message>
    <message>
        <source>关闭数码管</source>
        <translation>Digit display off</translation>
    </message>
    <message>
        <source>播开机音乐:&apos;/01/200*.mp3&apos;</source>
        <translation>Power-on: &apos;/01/200*.mp3&apos;</translation>
    </message>
    <message>
        <source>播开始音乐:&apos;/01/201*.mp3&apos;</source>
        <translation>Start: &apos;/01/201*.mp3&apos;</translation>
    </message>
    <message>
        <source>播跳动音乐:&apos;/01/202*.mp3&apos;</source>
        <translation>Running: &apos;/01/202*.mp3&apos;</translation>
    </message>
    <message>
        <source>播中奖音乐:&apos;/01/nnn*.mp3&apos;</source>
        <translation>Win: &apos;/01/nnn*.mp3&apos;</translation>
    </message>
    <message>
        <source>播放广告:/02/* 目录下音乐</source>
        <translation>Adverts: music in /02/*</translation>
    </message>
    <message>
        <source>抽奖蜂鸣器</source>
        <translation>Draw buzzer</translation>
    </message>
</context>
<context>
    <name>ld::MonitoringPanel</name>
    <message>
        <source>自动下载已开启：每10秒请求一次实时数据</source>
        <translation>Auto fetch is on: live data is requested every 10 seconds</translation>
    </message>
    <message>
        <source>路数</source>
        <translation>Lane</translation>
    </message>
    <message>
        <source>抽中数</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>间隔数</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>设置中奖数</source>
        <translation>Set wins</translation>
    </message>
    <message>
        <source>放奖数</source>
        <translation>Released</translation>
    </message>
    <message>
        <source>放奖间隔</source>
        <translation>Rel. gap</translation>
    </message>
</context>
<context>
    <name>ld::NetworkLinkAdapter</name>
    <message>
        <source>网络端口写作 rfc2217://主机:端口 或 tcp://主机:端口</source>
        <translation>a network port is written rfc2217://HOST:PORT or tcp://HOST:PORT</translation>
    </message>
    <message>
        <source>%1 秒内没有连上</source>
        <translation>no connection within %1 s</translation>
    </message>
    <message>
        <source>服务器在 %1 秒内没有回答 RFC 2217 的线路设置</source>
        <translation>the server did not answer the RFC 2217 line settings within %1 s</translation>
    </message>
    <message>
        <source>服务器在 RFC 2217 协商中断开了连接</source>
        <translation>the server closed the connection during the RFC 2217 negotiation</translation>
    </message>
    <message>
        <source>服务器不接受 RFC 2217 的串口控制（原始 TCP 的端口请写 tcp://）</source>
        <translation>the server refuses RFC 2217 port control (name a raw TCP port tcp://)</translation>
    </message>
    <message>
        <source>服务器没有把线路设成 115200 8N1（设置 %1 的回答是 %2）</source>
        <translation>the server did not set the line to 115200 8N1 (setting %1 answered %2)</translation>
    </message>
</context>
<context>
    <name>ld::PasswordChangeDialog</name>
    <message>
        <source>修改高级设置密码</source>
        <translation>Change the advanced settings password</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>再次输入新密码</source>
        <translation>New password again</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>密码只以加密摘要保存在本机。</source>
        <translation>The password is kept on this computer only as a salted digest.</translation>
    </message>
    <message>
        <source>新密码：</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>再次输入：</source>
        <translation>Again:</translation>
    </message>
</context>
<context>
    <name>ld::PasswordStore</name>
    <message>
        <source>密码设置文件 %1 已损坏，无法核对密码；删除该文件可恢复默认密码。</source>
        <translation>The password file %1 is damaged, so the password cannot be checked; deleting the file restores the default password.</translation>
    </message>
    <message>
        <source>无法读取密码设置文件 %1：%2</source>
        <translation>The password file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>无法写入密码设置文件 %1：无法创建其所在的文件夹</source>
        <translation>The password file %1 cannot be written: its folder cannot be created</translation>
    </message>
    <message>
        <source>无法写入密码设置文件 %1：%2</source>
        <translation>The password file %1 cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>ld::PortControl</name>
    <message>
        <source>没串口</source>
        <translation>No port</translation>
    </message>
</context>
<context>
    <name>ld::PrizeGridEditing</name>
    <message>
        <source>中奖概率表格编辑框</source>
        <translation>Win odds table edit box</translation>
    </message>
</context>
<context>
    <name>ld::PrizeGridPainting</name>
    <message>
        <source> 抽奖路数 </source>
        <translation>Lane</translation>
    </message>
    <message>
        <source> 中奖总数 </source>
        <translation>Win total</translation>
    </message>
    <message>
        <source> 放奖起始数 </source>
        <translation>Release start</translation>
    </message>
    <message>
        <source>最小放奖间隔</source>
        <translation>Min. interval</translation>
    </message>
</context>
<context>
    <name>ld::PrizeTableEdits</name>
    <message>
        <source>粘贴的数据第%1行第%2格 &apos;%3&apos; 不是 0 到 %4 之间的整数，未粘贴。</source>
        <translation>Row %1, cell %2 of the pasted data, &apos;%3&apos;, is not an integer from 0 to %4; nothing was pasted.</translation>
    </message>
    <message>
        <source>粘贴的数据有 %1 行 %2 列，从第 %3 路“%4”起放不下（表格到第 %5 路“%6”），未粘贴。</source>
        <translation>The pasted data has %1 rows and %2 columns and does not fit from lane %3 “%4” on (the table ends at lane %5 “%6”); nothing was pasted.</translation>
    </message>
    <message>
        <source>“%1”一列现不能修改，未粘贴。</source>
        <translation>The column “%1” cannot be changed now; nothing was pasted.</translation>
    </message>
</context>
<context>
    <name>ld::SerialLinkAdapter</name>
    <message>
        <source>进程 %1</source>
        <translation>process %1</translation>
    </message>
    <message>
        <source>%1（进程 %2）</source>
        <translation>%1 (process %2)</translation>
    </message>
    <message>
        <source>（未找到：转换器插好了吗？串口列表列出的是现有的串口）</source>
        <translation> (not found: is the adapter plugged in? The port list shows the ports there are)</translation>
    </message>
    <message>
        <source>（被 %1 占用）</source>
        <translation> (in use by %1)</translation>
    </message>
    <message>
        <source>（被另一个程序占用）</source>
        <translation> (in use by another program)</translation>
    </message>
    <message>
        <source>（请把您的用户加入 &apos;dialout&apos; 组后重新登录；或安装 /usr/share/doc/lamp-draw-config/examples/ 中的 udev 规则）</source>
        <translation> (add your user to the &apos;dialout&apos; group, then log in again; or install the udev rules in /usr/share/doc/lamp-draw-config/examples/)</translation>
    </message>
</context>
<context>
    <name>ld::SharedTexts</name>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>信息提示!</source>
        <translation>Information!</translation>
    </message>
    <message>
        <source>退出高级设置</source>
        <translation>Leave advanced</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>开机效果</source>
        <translation>Power-on</translation>
    </message>
    <message>
        <source>抽奖效果</source>
        <translation>Draw effect</translation>
    </message>
    <message>
        <source>中奖效果</source>
        <translation>Win effect</translation>
    </message>
    <message>
        <source>超时时间</source>
        <translation>Time-out</translation>
    </message>
    <message>
        <source>超时效果</source>
        <translation>Time-out effect</translation>
    </message>
</context>
<context>
    <name>ld::StatisticsExport</name>
    <message>
        <source>导出失败!</source>
        <translation>Export failed!</translation>
    </message>
</context>
<context>
    <name>ld::StatisticsHistory</name>
    <message>
        <source>放奖比例</source>
        <translation>Released %</translation>
    </message>
    <message>
        <source>抽中变化</source>
        <translation>Wins +/-</translation>
    </message>
    <message>
        <source>放奖变化</source>
        <translation>Rel. +/-</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>%1  %2  %3路</source>
        <translation>%1  %2  %3 lanes</translation>
    </message>
    <message>
        <source>  (基准)</source>
        <translation>  (baseline)</translation>
    </message>
    <message>
        <source>未能读取的行：%1</source>
        <translation>Unreadable line: %1</translation>
    </message>
    <message>
        <source>重复的路数（取第一行）：%1</source>
        <translation>Repeated lanes (first row taken): %1</translation>
    </message>
    <message>
        <source>超出 1..%1 的路数：%2</source>
        <translation>Lanes outside 1..%1: %2</translation>
    </message>
    <message>
        <source>缺少的路数：%1</source>
        <translation>Missing lanes: %1</translation>
    </message>
    <message>
        <source>数据过长，已截断</source>
        <translation>Data too long, cut short</translation>
    </message>
    <message>
        <source>下载被中断</source>
        <translation>Download interrupted</translation>
    </message>
    <message>
        <source>不完整</source>
        <translation>incomplete</translation>
    </message>
    <message>
        <source>%1  %2  %3  %4路</source>
        <translation>%1  %2  %3  %4 lanes</translation>
    </message>
</context>
<context>
    <name>ld::StatisticsTimeChart</name>
    <message>
        <source>下载时间</source>
        <translation>Download time</translation>
    </message>
</context>
<context>
    <name>ld::StatisticsWindow</name>
    <message>
        <source>统计图表</source>
        <translation>Statistics chart</translation>
    </message>
    <message>
        <source>下载记录</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>设为基准</source>
        <translation>Set as baseline</translation>
    </message>
    <message>
        <source>统计表</source>
        <translation>Statistics table</translation>
    </message>
    <message>
        <source>图表</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>机器</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>本次运行</source>
        <translation>This run</translation>
    </message>
    <message>
        <source>最后发送：%1（%2）</source>
        <translation>Last sent: %1 (%2)</translation>
    </message>
    <message>
        <source>最后发送：无</source>
        <translation>Last sent: never</translation>
    </message>
    <message>
        <source>从</source>
        <translation>From</translation>
    </message>
    <message>
        <source>到</source>
        <translation>To</translation>
    </message>
    <message>
        <source>全部日期</source>
        <translation>All dates</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>随时间的图表</source>
        <translation>Chart over time</translation>
    </message>
    <message>
        <source>各路</source>
        <translation>By lane</translation>
    </message>
    <message>
        <source>随时间</source>
        <translation>Over time</translation>
    </message>
    <message>
        <source>各路合计</source>
        <translation>All lanes</translation>
    </message>
    <message>
        <source>第%1路</source>
        <translation>Lane %1</translation>
    </message>
    <message>
        <source>%1  %2 至 %3  %4  %5次下载</source>
        <translation>%1  %2 to %3  %4  %5 downloads</translation>
    </message>
</context>
<context>
    <name>ld::UploadExchange</name>
    <message>
        <source>检测到控制器与选定控制不符 LD-12/14</source>
        <translation>The controller found differs from the model chosen: LD-12/14</translation>
    </message>
    <message>
        <source>检测到控制器与选定控制不符 LD-100</source>
        <translation>The controller found differs from the model chosen: LD-100</translation>
    </message>
    <message>
        <source>检测到控制器与选定控制不符 LD-16_MP3</source>
        <translation>The controller found differs from the model chosen: LD-16_MP3</translation>
    </message>
    <message>
        <source>检测到控制器与选定控制不符 LD-Ticket</source>
        <translation>The controller found differs from the model chosen: LD-Ticket</translation>
    </message>
    <message>
        <source>控制器原有设置已删除，须重新发送设置</source>
        <translation>The controller&apos;s settings were deleted; send the settings again</translation>
    </message>
    <message>
        <source>准备发送设置</source>
        <translation>Preparing to send the settings</translation>
    </message>
    <message>
        <source>串口连接已断开！</source>
        <translation>The serial port connection was lost! </translation>
    </message>
    <message>
        <source>串口线路回显发送的数据：请检查连线和转换器！</source>
        <translation>The serial line echoes what is sent: check the cable and adapter! </translation>
    </message>
</context>
<context>
    <name>ld::WorkingState</name>
    <message>
        <source>配置文件：</source>
        <translation>Settings file: </translation>
    </message>
    <message>
        <source>配置文件 %1 已在另一个窗口中打开。
选“是”：仍然打开，关闭时不保存，设置留给那个窗口；
选“否”：退出。</source>
        <translation>The settings file %1 is open in another window.
Yes: open it anyway, without saving at close, leaving the file to that window;
No: quit.</translation>
    </message>
    <message>
        <source>（不保存：配置文件已在另一个窗口中打开）</source>
        <translation> (not saved: the settings file is open in another window)</translation>
    </message>
    <message>
        <source>本次运行的设置已另存到：</source>
        <translation>The settings of this run were saved instead to: </translation>
    </message>
    <message>
        <source>本次运行的设置没有保存。要把它们保存到另一个文件吗？</source>
        <translation>The settings of this run were not saved. Save them to another file?</translation>
    </message>
</context>
</TS>
