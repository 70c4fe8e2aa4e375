<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ld::ToolText</name>
    <message>
        <source>list the serial ports the system knows</source>
        <translation>列出系统中的串口</translation>
    </message>
    <message>
        <source>report every value of a settings document the window would reject or not use</source>
        <translation>报告设置文件中窗口会拒绝或用不上的每个值</translation>
    </message>
    <message>
        <source>print or write the settings frame, or write the offline settings file</source>
        <translation>输出或写入设置帧，或写入脱机设置文件</translation>
    </message>
    <message>
        <source>send the settings to the controllers on one or more ports at once</source>
        <translation>把设置同时发送到一个或多个串口上的控制器</translation>
    </message>
    <message>
        <source>download the controller&apos;s statistics, once or repeatedly, as text or CSV</source>
        <translation>下载控制器的统计数据，一次或反复，以文本或 CSV 输出</translation>
    </message>
    <message>
        <source>run the draw simulation on a document&apos;s prize table</source>
        <translation>用文件的奖项表运行模拟抽奖</translation>
    </message>
    <message>
        <source>Usage: lamp-draw-ctl COMMAND [options] [arguments]
       lamp-draw-ctl COMMAND --help

The command-line companion of the lamp controller configuration tool: the same
reading rules, encoders and upload exchange as the window.

Commands:
</source>
        <translation>用法：lamp-draw-ctl 命令 [选项] [参数]
      lamp-draw-ctl 命令 --help

抽奖控制器设置软件的命令行工具：读取规则、编码和发送设置的过程与窗口
完全相同。

命令：
</translation>
    </message>
    <message>
        <source>
Options:
  -h, --help     Shows this help, or a command&apos;s help after its name.
  -v, --version  Shows the version; before a command&apos;s name only, since no
                 command takes -v.

Results go to standard output; progress, notes and errors to standard error.

Language: Chinese when the system&apos;s first language is Chinese (LANG=zh_CN.UTF-8),
else English as here; the window&apos;s texts it prints (labels, status texts) in
that language too, except in the C or POSIX locale. Option and command names,
exit statuses and machine-readable output (JSON, CSV, hex, bin, offline) never
change with the language; a run with --json prints exactly the same on every
system.

</source>
        <translation>
选项：
  -h, --help     显示本帮助；写在命令名之后则显示该命令的帮助。
  -v, --version  显示版本；只能写在命令名之前，因为没有命令接受 -v。

结果写到标准输出；进度、提示和错误写到标准错误。

语言：系统的首选语言是中文时（LANG=zh_CN.UTF-8）用中文，否则用英文；
输出中来自窗口的文字（标签、状态文字）也随之变化，C 或 POSIX 区域设置下
除外。选项名、命令名、退出状态和供程序读取的输出（JSON、CSV、hex、bin、
offline）从不随语言变化；带 --json 运行时，在任何系统上输出都完全相同。

</translation>
    </message>
    <message>
        <source>unknown command (see lamp-draw-ctl --help)</source>
        <translation>未知命令（见 lamp-draw-ctl --help）</translation>
    </message>
    <message>
        <source>unknown command; did you mean %1? (see lamp-draw-ctl --help)</source>
        <translation>未知命令；您是否要用 %1？（见 lamp-draw-ctl --help）</translation>
    </message>
    <message>
        <source>lamp-draw-ctl%1: standard output: cannot write: %2
</source>
        <translation>lamp-draw-ctl%1: 标准输出: 无法写入: %2
</translation>
    </message>
    <message>
        <source>Reads a settings document (or a Config.ini) with the window&apos;s reading rules and reports every value the window would reject or could not use, named by its control&apos;s label and its section and key. A file that is empty, holds bytes that are no text or no known section and key is no settings document: a problem. A name that is never read (a misspelt key) is a warning, a missing key a note. Exit status 0 when the document is usable, 1 otherwise.</source>
        <translation>按窗口的读取规则读取设置文件（或 Config.ini），报告窗口会拒绝或用不上的每个值，并写出其控件的标签及所在的节和键。空文件、含有非文本字节的文件或没有任何已知节和键的文件都不是设置文件：这是问题。从不读取的名称（拼错的键）是警告，缺少的键是提示。文件可用时退出状态为 0，否则为 1。</translation>
    </message>
    <message>
        <source>Prints the findings as JSON.</source>
        <translation>以 JSON 输出检查结果。</translation>
    </message>
    <message>
        <source>The settings document.</source>
        <translation>设置文件。</translation>
    </message>
    <message>
        <source>%1 notes</source>
        <translation>%1 个提示</translation>
    </message>
    <message>
        <source>%1: usable (%2)
</source>
        <translation>%1: 可用（%2）
</translation>
    </message>
    <message>
        <source>Usage: lamp-draw-ctl %1 %2</source>
        <translation>用法：lamp-draw-ctl %1 %2</translation>
    </message>
    <message>
        <source>Shows this help.</source>
        <translation>显示本帮助。</translation>
    </message>
    <message>
        <source> Did you mean --%1?</source>
        <translation> 您是否要用 --%1？</translation>
    </message>
    <message>
        <source> (see lamp-draw-ctl %1 --help)</source>
        <translation>（见 lamp-draw-ctl %1 --help）</translation>
    </message>
    <message>
        <source>missing argument</source>
        <translation>缺少参数</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>多余的参数 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>; usage: lamp-draw-ctl %1 %2</source>
        <translation>；用法：lamp-draw-ctl %1 %2</translation>
    </message>
    <message>
        <source>--%1 takes a whole number of at least %2, not &apos;%3&apos;</source>
        <translation>--%1 需要一个不小于 %2 的整数，而不是 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>--%1 takes a whole number from %2 to %3, not &apos;%4&apos;</source>
        <translation>--%1 需要一个 %2 到 %3 之间的整数，而不是 &apos;%4&apos;</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: 文件不存在</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1: 无法读取: %2</translation>
    </message>
    <message>
        <source>%1: not a settings document: %2</source>
        <translation>%1: 不是设置文件: %2</translation>
    </message>
    <message>
        <source>%1: %2 (lamp-draw-ctl check %1 lists every problem)</source>
        <translation>%1: %2（lamp-draw-ctl check %1 会列出所有问题）</translation>
    </message>
    <message>
        <source>unknown model &apos;%1&apos;; the models are: %2</source>
        <translation>未知型号 &apos;%1&apos;；可用的型号有：%2</translation>
    </message>
    <message>
        <source>lane count outside 1..100: position %1 would be %2 lanes</source>
        <translation>抽奖路数不在 1..100 之内：位置 %1 相当于 %2 路</translation>
    </message>
    <message>
        <source>remote key names lane %1, above the lane count %2</source>
        <translation>遥控键指定第 %1 路，超过了抽奖路数 %2</translation>
    </message>
    <message>
        <source>remote key names lane %1, above the lane count in force (%2) while the document&apos;s lane count is unusable</source>
        <translation>遥控键指定第 %1 路，超过了当前的抽奖路数（%2），而文件中的抽奖路数不可用</translation>
    </message>
    <message>
        <source>remote key position %1 names no lane; the key keeps the lane it shows</source>
        <translation>遥控键位置 %1 不对应任何一路；该键保持它显示的那一路</translation>
    </message>
    <message>
        <source>list position %1, but the list is empty</source>
        <translation>列表位置 %1，但列表是空的</translation>
    </message>
    <message>
        <source>list position %1 is outside the list (0..%2); no entry is selected</source>
        <translation>列表位置 %1 超出列表范围（0..%2）；没有选中任何项</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>问题</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>note</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>not a settings document: %1</source>
        <translation>不是设置文件: %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number</source>
        <translation>&apos;%1&apos; 不是整数</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number; read as %2</source>
        <translation>&apos;%1&apos; 不是数字；按 %2 读取</translation>
    </message>
    <message>
        <source>section missing: its %1 keys are read as their defaults</source>
        <translation>缺少此节：其 %1 个键都按默认值读取</translation>
    </message>
    <message>
        <source>%1 keys missing; read as their default &apos;%2&apos;</source>
        <translation>缺少 %1 个键；按其默认值 &apos;%2&apos; 读取</translation>
    </message>
    <message>
        <source>missing; read as its default &apos;%1&apos;</source>
        <translation>缺少；按其默认值 &apos;%1&apos; 读取</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number; the upload would stop here</source>
        <translation>&apos;%1&apos; 不是整数；发送设置会在此处停止</translation>
    </message>
    <message>
        <source>reset total %1 is outside 0..%2</source>
        <translation>抽奖参数重置总数 %1 不在 0..%2 之内</translation>
    </message>
    <message>
        <source>%1 lanes are cut to %2, the limit of %3</source>
        <translation>%1 路被截为 %2 路，即 %3 的上限</translation>
    </message>
    <message>
        <source>no such lane (the table has lanes %1 to %2); never read</source>
        <translation>没有这一路（表格只有第 %1 到第 %2 路）；从不读取</translation>
    </message>
    <message>
        <source>did you mean %1?</source>
        <translation>您是否要用 %1？</translation>
    </message>
    <message>
        <source>a key of [%1], never read in [%2]</source>
        <translation>这是 [%1] 的键，在 [%2] 中从不读取</translation>
    </message>
    <message>
        <source>no key the tool reads</source>
        <translation>本工具不读取此键</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>文件是空的</translation>
    </message>
    <message>
        <source>byte 0x%1 at offset %2 is no text</source>
        <translation>偏移 %2 处的字节 0x%1 不是文本</translation>
    </message>
    <message>
        <source>it holds no known section and key</source>
        <translation>其中没有任何已知的节和键</translation>
    </message>
    <message>
        <source>section never read: did you mean [%1]?</source>
        <translation>从不读取的节：您是否要用 [%1]？</translation>
    </message>
    <message>
        <source>section again: only the first of its name is read</source>
        <translation>重复的节：只读取第一个同名节</translation>
    </message>
    <message>
        <source>key again: only the first of its name is read</source>
        <translation>重复的键：只读取第一个同名键</translation>
    </message>
    <message>
        <source>the offline file holds the frame of the ordinary models only, not of %1</source>
        <translation>脱机设置文件只能存放普通型号的设置帧，不能存放 %1 的</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: 无法写入: %2</translation>
    </message>
    <message>
        <source>lamp-draw-ctl encode: written as %1 (the offline file takes the .txt extension)
</source>
        <translation>lamp-draw-ctl encode: 已写为 %1（脱机设置文件的扩展名为 .txt）
</translation>
    </message>
    <message>
        <source>-o takes a file name, not an empty one</source>
        <translation>-o 需要文件名，不能为空</translation>
    </message>
    <message>
        <source>-o %1 is a folder; name a file in it</source>
        <translation>-o %1 是文件夹；请指定其中的一个文件</translation>
    </message>
    <message>
        <source>-o %1 would write over the document %2%3; name another file</source>
        <translation>-o %1 会覆盖设置文件 %2%3；请指定另一个文件</translation>
    </message>
    <message>
        <source> (the offline file takes the .txt extension)</source>
        <translation>（脱机设置文件的扩展名为 .txt）</translation>
    </message>
    <message>
        <source>Prints or writes the settings frame the window would send, started with the document as its Config.ini (the ticket frame for the ticket models). hex: the bytes in hexadecimal on one line; bin: the raw bytes; offline: the offline settings file exactly as the window&apos;s offline-file button writes it (needs -o; the name takes the .txt extension as in the window). Files are replaced whole or not at all.</source>
        <translation>输出或写入窗口以此文件为 Config.ini 启动后会发送的设置帧（彩票型号为彩票设置帧）。hex：以十六进制在一行中输出各字节；bin：原始字节；offline：与窗口“保存脱机设置文件”按钮写出的完全相同的脱机设置文件（需要 -o；与窗口中一样，文件名的扩展名为 .txt）。文件要么整体替换，要么完全不变。</translation>
    </message>
    <message>
        <source>Picks this model as the operator would, instead of the document&apos;s.</source>
        <translation>像操作员那样选择此型号，而不用文件中的型号。</translation>
    </message>
    <message>
        <source>hex (default), bin or offline.</source>
        <translation>hex（默认）、bin 或 offline。</translation>
    </message>
    <message>
        <source>Writes to this file instead of standard output.</source>
        <translation>写入此文件，而不是标准输出。</translation>
    </message>
    <message>
        <source>--format takes hex, bin or offline, not &apos;%1&apos;</source>
        <translation>--format 只接受 hex、bin 或 offline，而不是 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--format offline writes a file: name it with -o</source>
        <translation>--format offline 写入文件：请用 -o 指定文件名</translation>
    </message>
    <message>
        <source>Exit status:
    0  success (upload: every port took the settings)
    1  check: the document is not usable; simulate: a run failed
    2  usage error: unknown command or option, missing argument
    3  a file could not be read or written (standard output too), or is no settings document
       or a ledger is refused, not there yet (ledger) or could not be merged
    4  a field does not convert to a whole number
    5  no controller answered (or the line only echoes what is sent)
    6  the controller is of another model
    7  the controller refused the settings, or fell silent (time-out)
    8  the serial connection was lost
    9  the serial port could not be opened
   10  stats: the download was incomplete (a line not read, a lane missing,
       repeated or impossible, or an answer cut short)
  130  interrupted (Ctrl-C); every port is closed and the summary printed first
  143  ended by SIGTERM (on Windows: logoff, shutdown), as Ctrl-C
  129  ended by SIGHUP (on Windows: the console closed), as Ctrl-C
With several ports, the status is that of the first port (in the order given)
that did not succeed.
</source>
        <translation>退出状态：
    0  成功（upload：每个串口都接收了设置）
    1  check：文件不可用；simulate：有一次运行失败
    2  用法错误：未知的命令或选项，缺少参数
    3  无法读取或写入文件（包括标准输出），或文件不是设置文件
       或账本被拒绝、尚不存在（ledger）或无法合并
    4  有字段无法转换为整数
    5  没有控制器应答（或线路只回送所发的内容）
    6  控制器是另一种型号
    7  控制器拒绝了设置，或不再应答（超时）
    8  串口连接中断
    9  无法打开串口
   10  stats：下载不完整（有无法读取的行，有缺少、重复或不可能的路，
       或应答被截断）
  130  被中断（Ctrl-C）；先关闭所有串口并输出汇总
  143  被 SIGTERM 结束（Windows 上为注销、关机），同 Ctrl-C
  129  被 SIGHUP 结束（Windows 上为关闭控制台），同 Ctrl-C
有多个串口时，退出状态取（按给出的顺序）第一个未成功的串口的状态。
</translation>
    </message>
    <message>
        <source>Prints a JSON array instead.</source>
        <translation>改为输出 JSON 数组。</translation>
    </message>
    <message>
        <source>lamp-draw-ctl ports: the system lists no serial port
</source>
        <translation>lamp-draw-ctl ports: 系统中没有串口
</translation>
    </message>
    <message>
        <source>Runs the window&apos;s draw simulation (its test button) on the document&apos;s prize table and prints its report, once or N times; the lane rotation goes on from one run to the next as in the window. --verbose prints the lane that takes each draw; it has no short form, since -v is the tool&apos;s --version. Exit status 1 when a run fails.</source>
        <translation>用文件的奖项表运行窗口的模拟抽奖（其“测试概率”按钮）并输出报告，一次或 N 次；与窗口中一样，抽奖路的轮换在各次运行之间接续。--verbose 输出每次抽中的路；它没有短选项，因为 -v 是本工具的 --version。有一次运行失败时退出状态为 1。</translation>
    </message>
    <message>
        <source>Number of runs (default 1).</source>
        <translation>运行次数（默认 1）。</translation>
    </message>
    <message>
        <source>Prints the lane that takes each draw.</source>
        <translation>输出每次抽中的路。</translation>
    </message>
    <message>
        <source>Prints the runs as JSON.</source>
        <translation>以 JSON 输出各次运行。</translation>
    </message>
    <message>
        <source>draw %1: lane %2
</source>
        <translation>第 %1 次抽奖：第 %2 路
</translation>
    </message>
    <message>
        <source>lamp-draw-ctl simulate: run %1: nothing to draw, no report
</source>
        <translation>lamp-draw-ctl simulate: 第 %1 次运行：没有可抽的奖，没有报告
</translation>
    </message>
    <message>
        <source>the next request came while the answer was still arriving</source>
        <translation>应答还在接收时就到了下一次请求</translation>
    </message>
    <message>
        <source>the answer was cut at %1 bytes, more than any controller sends</source>
        <translation>应答在 %1 字节处被截断，超过了任何控制器发送的量</translation>
    </message>
    <message>
        <source>the answer was cut after %1 s without a pause, longer than any controller takes</source>
        <translation>应答连续 %1 秒没有停顿，超过了任何控制器所需的时间，已截断</translation>
    </message>
    <message>
        <source>the port closed while the answer arrived</source>
        <translation>接收应答时串口已关闭</translation>
    </message>
    <message>
        <source>Repeats the request every SECONDS.</source>
        <translation>每 SECONDS 秒重复一次请求。</translation>
    </message>
    <message>
        <source>With --every: stops after N answers.</source>
        <translation>与 --every 一起用：收到 N 个应答后停止。</translation>
    </message>
    <message>
        <source>Prints one CSV row per lane.</source>
        <translation>每路输出一行 CSV。</translation>
    </message>
    <message>
        <source>Prints each answer as a line of JSON.</source>
        <translation>每个应答输出一行 JSON。</translation>
    </message>
    <message>
        <source>How long to wait for an answer to begin (default 5).</source>
        <translation>等待应答开始的时间（默认 5）。</translation>
    </message>
    <message>
        <source>name the port with --port</source>
        <translation>请用 --port 指定串口</translation>
    </message>
    <message>
        <source>--csv and --json exclude each other</source>
        <translation>--csv 和 --json 不能同时使用</translation>
    </message>
    <message>
        <source>--lanes takes at most %1 lanes, not %2</source>
        <translation>--lanes 最多为 %1 路，而不是 %2</translation>
    </message>
    <message>
        <source>%1: download incomplete: %2 lane rows read
</source>
        <translation>%1: 下载不完整：读到 %2 行路数据
</translation>
    </message>
    <message>
        <source>%1: no answer to the statistics request within %2 s
</source>
        <translation>%1: %2 秒内统计请求没有应答
</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>MODEL FOUND</source>
        <translation>找到的型号</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>EXIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Prints the summary as JSON.</source>
        <translation>以 JSON 输出汇总。</translation>
    </message>
    <message>
        <source>name at least one port with --port</source>
        <translation>请用 --port 至少指定一个串口</translation>
    </message>
    <message>
        <source>port %1 is named twice</source>
        <translation>串口 %1 指定了两次</translation>
    </message>
    <message>
        <source>ports %1 and %2 are the same device</source>
        <translation>串口 %1 和 %2 是同一个设备</translation>
    </message>
    <message>
        <source>running</source>
        <translation>进行中</translation>
    </message>
    <message>
        <source>sent</source>
        <translation>已发送</translation>
    </message>
    <message>
        <source>field does not convert</source>
        <translation>字段无法转换</translation>
    </message>
    <message>
        <source>no controller</source>
        <translation>没有控制器</translation>
    </message>
    <message>
        <source>line echoes</source>
        <translation>线路回送</translation>
    </message>
    <message>
        <source>model mismatch</source>
        <translation>型号不符</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>被拒绝</translation>
    </message>
    <message>
        <source>time-out</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>link lost</source>
        <translation>连接中断</translation>
    </message>
    <message>
        <source>port not opened</source>
        <translation>串口未打开</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>被中断</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>unnamed (7F)</source>
        <translation>未命名（7F）</translation>
    </message>
    <message>
        <source>reply %1</source>
        <translation>应答 %1</translation>
    </message>
    <message>
        <source>%1: [%2] %3=%4 names no entry of its list; kept %5</source>
        <translation>%1：[%2] %3=%4 不在列表中，仍为 %5</translation>
    </message>
    <message>
        <source>Expects lanes 1 to N: names the missing ones, keeps others.</source>
        <translation>预期第 1 到 N 路：缺少的列出，应答不完整；其余路也保留。</translation>
    </message>
    <message>
        <source>1 problem</source>
        <translation>1 个问题</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 个问题</translation>
    </message>
    <message>
        <source>1 warning</source>
        <translation>1 个警告</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 个警告</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 个提示</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>%1: not usable: %2, %3
</source>
        <translation>%1: 不可用: %2，%3
</translation>
    </message>
    <message>
        <source>%1 is open in another window (process %2): close that window first</source>
        <translation>%1 已在另一个窗口中打开（进程 %2）：请先关闭那个窗口</translation>
    </message>
    <message>
        <source>lane %1 has no limits: it takes every draw
</source>
        <translation>第 %1 路没有限制：每次抽奖都由它中奖
</translation>
    </message>
    <message>
        <source>--port takes a port name, not an empty one</source>
        <translation>--port 需要端口名，不能为空</translation>
    </message>
    <message>
        <source>list position %1 selects no model: the frame goes out with model byte %2 and 12 lanes, and a controller that names its model refuses it</source>
        <translation>列表位置 %1 未选择型号：发送的帧型号字节为 %2、共 12 路，报告型号的控制器会拒绝它</translation>
    </message>
    <message>
        <source>%1 is outside 0..65535: it goes out as %2</source>
        <translation>%1 超出 0..65535：发送为 %2</translation>
    </message>
    <message>
        <source>The ledger file (default: ledger.sqlite in the per-user folder).</source>
        <translation>台账文件（默认：用户文件夹中的 ledger.sqlite）。</translation>
    </message>
    <message>
        <source>Records nothing in the ledger.</source>
        <translation>不记入台账。</translation>
    </message>
    <message>
        <source>The machine&apos;s name in the ledger; the port stands for it from now on.</source>
        <translation>台账中的机器名称；此后该串口即代表这台机器。</translation>
    </message>
    <message>
        <source>--no-ledger excludes --ledger and --machine</source>
        <translation>--no-ledger 不能与 --ledger 或 --machine 同时使用</translation>
    </message>
    <message>
        <source>--machine takes a name</source>
        <translation>--machine 需要一个名称</translation>
    </message>
    <message>
        <source>the system names no per-user folder for the ledger: name one with --ledger</source>
        <translation>系统没有给出存放台账的用户文件夹：请用 --ledger 指定</translation>
    </message>
    <message>
        <source>cannot open the ledger: %1</source>
        <translation>无法打开台账: %1</translation>
    </message>
    <message>
        <source>not a ledger: the file is no SQLite database</source>
        <translation>不是台账：该文件不是 SQLite 数据库</translation>
    </message>
    <message>
        <source>not a ledger: the file holds another program&apos;s database</source>
        <translation>不是台账：该文件是其他程序的数据库</translation>
    </message>
    <message>
        <source>the ledger is damaged: %1</source>
        <translation>台账已损坏: %1</translation>
    </message>
    <message>
        <source>the ledger comes from a newer version of this tool (its version %1; this one reads up to %2)</source>
        <translation>台账来自本工具的较新版本（其版本为 %1；本版本最多能读 %2）</translation>
    </message>
    <message>
        <source>; it was left as it was</source>
        <translation>；文件未作任何改动</translation>
    </message>
    <message numerus="yes">
        <source>%1: the record could not be written to the ledger (%2); %n record(s) wait in memory</source>
        <translation>
            <numerusform>%1：记录无法写入台账（%2）；%n 条记录保留在内存中</numerusform>
        </translation>
    </message>
    <message>
        <source>MACHINE</source>
        <translation>机器</translation>
    </message>
    <message>
        <source>CONNECTION</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>DOWNLOADS</source>
        <translation>下载次数</translation>
    </message>
    <message>
        <source>LAST DOWNLOAD</source>
        <translation>最近下载</translation>
    </message>
    <message>
        <source>LAST UPLOAD</source>
        <translation>最近发送</translation>
    </message>
    <message>
        <source>USB serial %1</source>
        <translation>USB 序列号 %1</translation>
    </message>
    <message>
        <source>port %1</source>
        <translation>串口 %1</translation>
    </message>
    <message>
        <source>MODEL</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>LANES</source>
        <translation>路数</translation>
    </message>
    <message>
        <source>STATE</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>complete</source>
        <translation>完整</translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>不完整</translation>
    </message>
    <message>
        <source>FRAME BYTES</source>
        <translation>帧字节数</translation>
    </message>
    <message>
        <source>Lists what the ledger keeps: its machines (the default), with the connection each stands for, their downloads and when each was last sent settings; its downloads (--csv: the statistics CSV&apos;s columns and the machine); its uploads. --machine lists one machine&apos;s, --since and --until a time range, each inclusive (a day such as 2026-03-01, or a date and time such as 2026-03-01T14:05, local unless it carries an offset). merge OTHER brings another PC&apos;s ledger in: every record it holds that this ledger does not, each once, all or nothing; OTHER is only read.</source>
        <translation>列出台账中保存的内容：机器（默认），包括各自代表的连接、下载次数以及最近一次发送设置的时间；下载记录（--csv：统计 CSV 的各列加上机器）；发送记录。--machine 只列出一台机器的记录，--since 和 --until 指定时间范围，两端都包含（一天，如 2026-03-01，或日期和时间，如 2026-03-01T14:05，不带时差时按本地时间）。merge OTHER 并入另一台电脑的台账：本台账没有的每条记录各并入一次，要么全部并入，要么一条都不并入；OTHER 只读不写。</translation>
    </message>
    <message>
        <source>Lists one machine&apos;s records.</source>
        <translation>只列出一台机器的记录。</translation>
    </message>
    <message>
        <source>Lists records from this time on.</source>
        <translation>列出从此时间起的记录。</translation>
    </message>
    <message>
        <source>Lists records up to this time.</source>
        <translation>列出到此时间为止的记录。</translation>
    </message>
    <message>
        <source>Prints the list as JSON.</source>
        <translation>以 JSON 输出列表。</translation>
    </message>
    <message>
        <source>Prints the downloads as CSV, a row per lane.</source>
        <translation>以 CSV 输出下载记录，每路一行。</translation>
    </message>
    <message>
        <source>machines, downloads, uploads or merge.</source>
        <translation>machines、downloads、uploads 或 merge。</translation>
    </message>
    <message>
        <source>%1: lists machines, downloads or uploads, or merges</source>
        <translation>%1：可列出 machines、downloads 或 uploads，或执行 merge</translation>
    </message>
    <message>
        <source>%1: did you mean %2?</source>
        <translation>%1：您是否要用 %2？</translation>
    </message>
    <message>
        <source>merge takes the ledger to bring in</source>
        <translation>merge 需要指定要并入的台账</translation>
    </message>
    <message>
        <source>%1 takes no file</source>
        <translation>%1 不接受文件</translation>
    </message>
    <message>
        <source>--csv lists downloads only</source>
        <translation>--csv 只能列出下载记录</translation>
    </message>
    <message>
        <source>merge brings every record in: it takes no --machine, --since or --until</source>
        <translation>merge 并入全部记录：不接受 --machine、--since 或 --until</translation>
    </message>
    <message>
        <source>--since and --until choose downloads and uploads</source>
        <translation>--since 和 --until 只用于选择下载和发送记录</translation>
    </message>
    <message>
        <source>--%1 takes a day (2026-03-01) or a date and time (2026-03-01T14:05), not %2</source>
        <translation>--%1 需要一天（2026-03-01）或日期和时间（2026-03-01T14:05），而不是 %2</translation>
    </message>
    <message>
        <source>%1: there is no ledger here yet</source>
        <translation>%1：这里还没有台账</translation>
    </message>
    <message>
        <source>%1: nothing was merged: %2</source>
        <translation>%1：没有并入任何记录: %2</translation>
    </message>
    <message>
        <source>%1 records added, %2 already present
</source>
        <translation>新增 %1 条记录，%2 条已存在
</translation>
    </message>
    <message>
        <source>no machine is named %1</source>
        <translation>没有名为 %1 的机器</translation>
    </message>
    <message>
        <source>no machine is named %1; did you mean %2?</source>
        <translation>没有名为 %1 的机器；您是否要用 %2？</translation>
    </message>
    <message>
        <source>Opens the port as the monitoring panel&apos;s port button does, sends the statistics request as its download button does and prints what the controller answers exactly as it arrives, below the window&apos;s column header; once, or every SECONDS until Ctrl-C (or N times). The request goes out once the line has been silent for 0.3 s, so that nothing of an earlier answer joins the new one. Every row the controller sends is kept, up to the model&apos;s 100 lanes; an answer ends once the lanes expected (--lanes) are in and the line settles, or else after a second of quiet; an answer that goes on past 64 KiB or 20 s is cut there and printed with a note. --csv prints one row per lane: the time (ISO 8601, local time with its offset), the port, the six numbers and whether the download was complete (完整 or 不完整), under a header row; --json one line per answer. Lines that are not six whole numbers, expected lanes that are missing (each named), repeated or impossible lanes and a cut answer are reported on standard error, and the exit status is then 10. Every download is recorded in the ledger (--ledger, else ledger.sqlite in the per-user folder) on the machine the port stands for, or on the one --machine names, unless --no-ledger; a ledger that cannot be opened stops the command before the port opens (exit status 3), and a download that cannot be written is reported, kept in memory and written with the next one.</source>
        <translation>像监控面板的“打开串口”按钮那样打开串口，像其“下载数据”按钮那样发送统计请求，并在窗口的列标题下原样输出控制器的应答；一次，或每 SECONDS 秒一次直到 Ctrl-C（或共 N 次）。线路安静 0.3 秒后才发送请求，以免先前应答的剩余部分混入新的应答。控制器发来的每一行都保留，最多到该型号的 100 路；预期的路（--lanes）都到达且线路平静后应答结束，否则在安静一秒后结束；超过 64 KiB 或 20 秒的应答在该处截断，并附提示输出。--csv 每路输出一行：时间（ISO 8601，本地时间及其时差）、串口、六个数字以及下载是否完整（完整或不完整），上面有一行标题；--json 每个应答输出一行。不是六个整数的行、缺少的预期路（逐一列出）、重复或不可能的路以及被截断的应答，都报告在标准错误上，此时退出状态为 10。每次下载都记入台账（--ledger，否则为用户文件夹中的 ledger.sqlite），记在该串口代表的机器上，或 --machine 指定的机器上，除非使用 --no-ledger；台账无法打开时，命令在打开串口之前就停止（退出状态 3）；无法写入的下载会被报告，保留在内存中，并随下一次一起写入。</translation>
    </message>
    <message>
        <source>Sends the document&apos;s settings to the controller on each port, with the window&apos;s whole exchange: probe, model check, deletion of the old pattern, the frame in blocks, completion. All ports run at once; each shows the window&apos;s status texts (a progress bar per port on a terminal). The first probe goes out at once. At the end a summary: port, model found, result, exit status, time. Ctrl-C (or SIGTERM, SIGHUP) ends every exchange, closes the ports, prints the summary and exits 130 (143, 129). Each port&apos;s upload is recorded in the ledger (--ledger, else ledger.sqlite in the per-user folder) with the document and the frame, on the machine the port stands for or, with one port, on the one --machine names, unless --no-ledger; a port that did not open is not recorded.</source>
        <translation>以窗口的完整过程把文件中的设置发送到每个串口上的控制器：探测、核对型号、删除原有设置、分块发送设置帧、完成。所有串口同时进行；每个串口显示窗口的状态文字（在终端上每个串口一个进度条）。第一次探测立即发出。最后输出汇总：串口、找到的型号、结果、退出状态、时间。Ctrl-C（或 SIGTERM、SIGHUP）结束所有发送，关闭串口，输出汇总并以 130（143、129）退出。每个串口的发送都连同设置文件和设置帧记入台账（--ledger，否则为用户文件夹中的 ledger.sqlite），记在该串口代表的机器上，或在只有一个串口时记在 --machine 指定的机器上，除非使用 --no-ledger；未能打开的串口不记录。</translation>
    </message>
    <message>
        <source>--machine names the machine on one port; %1 ports are named</source>
        <translation>--machine 只能指定一个串口上的机器；现在指定了 %1 个串口</translation>
    </message>
    <message>
        <source>list the ledger&apos;s machines, downloads and uploads, or merge another PC&apos;s</source>
        <translation>列出台账中的机器、下载和发送记录，或并入另一台电脑的台账</translation>
    </message>
    <message>
        <source>Lists the serial ports the system knows, one a line: name, description, USB vendor:product id where known (tab-separated). A serial line behind a serial device server is never listed: name it rfc2217://HOST:PORT (RFC 2217, which sets the line to 115200 8N1) or tcp://HOST:PORT (raw TCP, the server&apos;s port set to 115200 8N1); HOST is an IPv4 address, an IPv6 address in brackets or a host name.</source>
        <translation>列出系统所知的串口，每行一个：名称、描述、已知时的 USB 厂商:产品 id（以制表符分隔）。串口服务器后面的串口线路不会列出：请写作 rfc2217://主机:端口（RFC 2217，由它把线路设成 115200 8N1）或 tcp://主机:端口（原始 TCP，服务器的端口已设成 115200 8N1）；主机是 IPv4 地址、方括号中的 IPv6 地址或主机名。</translation>
    </message>
    <message>
        <source>lamp-draw-ctl ports: a port behind a serial device server is named rfc2217://HOST:PORT or tcp://HOST:PORT ([::1] for an IPv6 address)
</source>
        <translation>lamp-draw-ctl ports：串口服务器后面的端口写作 rfc2217://主机:端口 或 tcp://主机:端口（IPv6 地址写作 [::1]）
</translation>
    </message>
    <message>
        <source>The serial port, or a network port (rfc2217://HOST:PORT, tcp://HOST:PORT).</source>
        <translation>串口，或网络端口 rfc2217://主机:端口、 tcp://主机:端口。</translation>
    </message>
    <message>
        <source>A serial port (COM3, ttyUSB0, /dev/pts/5) or a network port (rfc2217://HOST:PORT, tcp://HOST:PORT); repeat for several.</source>
        <translation>串口 COM3、ttyUSB0 或网络端口 rfc2217://、tcp://；可重复</translation>
    </message>
</context>
</TS>
